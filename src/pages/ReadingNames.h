#pragma once
// A reading's name and unit as the readings and the gauges show them, without
// a widget: the language's parameter names, "AFR" on a lambda reading that
// shows an air-fuel ratio, the MAF name on the lambda input that carries it,
// and " ABS" on the gas pressure in absolute mode. GUI thread only.
#include <string>

class TModulJezyka;
class TSterownik;

class TReadingNames {
public:
    TReadingNames(TSterownik& model, TModulJezyka& language) : model_(model), language_(language) {}

    std::string Name(int id, bool shortName) const;
    // The unit of a live parameter's reading; empty for the others.
    std::string Unit(int id) const;

private:
    TSterownik& model_;
    TModulJezyka& language_;
};
