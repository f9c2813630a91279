// The program that precompiles a set of headers for the test programs that take it.
int main()
{
    return 0;
}
