#pragma once

// Plain 2-D vector and 3 x 3 matrix functions, a cancellation-free quadratic solver, one-
// coordinate cubic Bezier evaluation and integer-to-text conversion. The by-pointer functions
// write their result to the last pointer argument and return it.

#include <cstdint>
#include <memory>

struct Point2Struct {
    double x = 0;
    double y = 0;
};

// element[row][column]; points are row vectors (x, y, 1) multiplied from the left, so row 2
// holds the translation and column 2 the projective terms.
struct Matrix3Struct {
    double element[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
};

double V2SquaredLength(const Point2Struct* a);
double V2Length(const Point2Struct* a);
Point2Struct* V2Negate(Point2Struct* a);
// A zero vector is left unchanged.
Point2Struct* V2Normalize(Point2Struct* a);
// Scales to the new length (does not multiply by it); a zero vector is left unchanged.
Point2Struct* V2Scale(Point2Struct* a, double newLength);
Point2Struct* V2Add(const Point2Struct* a, const Point2Struct* b, Point2Struct* c);
Point2Struct* V2Sub(const Point2Struct* a, const Point2Struct* b, Point2Struct* c);
double V2Dot(const Point2Struct* a, const Point2Struct* b);
Point2Struct* V2Lerp(const Point2Struct* lo, const Point2Struct* hi, double alpha, Point2Struct* c);
Point2Struct* V2Combine(const Point2Struct* a, const Point2Struct* b, Point2Struct* c, double aScale, double bScale);
Point2Struct* V2Mul(const Point2Struct* a, const Point2Struct* b, Point2Struct* c);
double V2DistanceBetween2Points(const Point2Struct* a, const Point2Struct* b);
Point2Struct* V2MakePerpendicular(const Point2Struct* a, Point2Struct* ap);
std::unique_ptr<Point2Struct> V2New(double x, double y);
std::unique_ptr<Point2Struct> V2Duplicate(const Point2Struct* a);
// In place; a projective weight of 0 is taken as 1.
Point2Struct* V2MulPointByMatrix(Point2Struct* p, const Matrix3Struct* m);
// c = a x b; c must be neither a nor b.
Matrix3Struct* V2MatMul(const Matrix3Struct* a, const Matrix3Struct* b, Matrix3Struct* c);

// Roots of a x^2 + b x + c written to roots[0..1]; returns how many (0, 1 or 2). With no real
// root both slots are set to 0. A linear equation (a == 0) yields its single root.
int quadraticRoots(double a, double b, double c, double* roots);
// One coordinate of a cubic Bezier and its derivative.
double bezierPoint(double t, double p0, double p1, double p2, double p3);
double bezierTangent(double t, double p0, double p1, double p2, double p3);

// Decimal text of the value, zero-terminated; the buffer must hold 12 bytes.
void int_to_c_string(std::int32_t value, char* buffer);
// Reverses zero-terminated text in place.
void int_to_c_string_reverse(char* text);
