// A lone declaration at global scope, inside no namespace.
int Stray();
