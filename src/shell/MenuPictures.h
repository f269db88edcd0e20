#pragma once
// The pictures of the start view's page buttons and of the language menu: our
// own artwork (tools/artwork/menu_pictures.py), carried in the resources as
// two strips, one picture per page in the pages' order and one flag per
// language id at index id - 1. GUI thread only.
#include <QIcon>

// The pages' pictures are this many pixels square.
constexpr int kPageIconSize = 96;

// The picture of a page (its index in the page control); a null icon for none.
QIcon PageIcon(int pageIndex);
// The flag of a language id; a null icon for an id without one.
QIcon LanguageFlag(int languageId);
