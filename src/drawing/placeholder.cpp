// An empty function: it takes nothing, returns nothing and changes nothing.
void cbDrawingPlaceholder() {}
