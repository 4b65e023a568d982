// lumoset: start-up.
int main() { return 1; }
