/* An update program as the tests need one: only its version resource
   matters, it is never started. */
int main(void)
{
    return 0;
}
