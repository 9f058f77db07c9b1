// Program entry (start-up and main loop come with the shell).
int main() { return 0; }
