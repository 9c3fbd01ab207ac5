#include "xjmenustyle.h"

QStyle* xjMenuStyle() {
    return nullptr;
}
