// Includes nothing and declares its function in the global namespace, outside lentar.
int Loose();
