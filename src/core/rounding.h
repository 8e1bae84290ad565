#pragma once

// The station rounds to the nearest integer, an exact half going to the even neighbour (as the
// original Pascal Round did), so 0.5 gives 0, 1.5 and 2.5 give 2 and -1.5 gives -2.

// The rounded value as a double, for values of any size.
double RoundHalfEvenWhole(double value);

// The rounded value as an int; the value must lie within the range of int.
int RoundHalfEven(double value);
