// A lower layer reaching up: the layering check must refuse it.
#include "windows/Window.h"
