#pragma once
// The order of a list setting's values where it differs from the order of its
// texts: injector types (setting 9) list their newest types first, and the
// MAF sources (setting 20) offer only what the controller's model can use.
//
// Injector types: list position 1-3 shows type 4 - position, 4-6 type
// position + 11, 7-17 type position - 3.
int InjectorTypeOrder(int position);
// The value of MAF-source text index: -1 (left out) for sources 0-3, 6 and 7
// the model type does not allow (even ones not on model 41, odd ones on
// neither 41 nor 42).
int MafSourceValue(int index, int modelType);
