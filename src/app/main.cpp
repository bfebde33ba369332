#include <cstdio>

int main() {
  std::puts("tales");
  return 0;
}
