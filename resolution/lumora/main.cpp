// lumora: start-up.
int main() { return 1; }
