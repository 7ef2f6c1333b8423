// A command interpreter that does nothing: the start-up benchmark's COMSPEC.
int main() { return 0; }
