#include <stdio.h>
  #  define MAX 0x10

/* Returns the larger
   of two values. */
static int max(int a, int b) { return a > b ? a : b; }

int main(void) {
    const char *s = "if (x) // inside";
    char c = 'a', nl = '\n', bad = 'ab';
    double d = 3.14e2;
    if (s != NULL) printf("%d\n", max(1, 2)); // print
    return 0;
}


#endif
