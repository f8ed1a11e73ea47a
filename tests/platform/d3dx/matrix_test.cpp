// The matrix helpers against values worked out by hand: row vectors, products in the order given.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/d3dx8.h"

namespace {

D3DXVECTOR4 Apply(const D3DXMATRIX& m, float x, float y) {
  D3DXVECTOR4 out;
  const D3DXVECTOR2 v(x, y);
  D3DXVec2Transform(&out, &v, &m);
  return out;
}

void ExpectPoint(const D3DXVECTOR4& p, float x, float y, float z, float w) {
  EXPECT_NEAR(x, p.x, 1e-5f);
  EXPECT_NEAR(y, p.y, 1e-5f);
  EXPECT_NEAR(z, p.z, 1e-5f);
  EXPECT_NEAR(w, p.w, 1e-5f);
}

TEST(Matrix, BuildersFillTheRowVectorLayout) {
  D3DXMATRIX m;
  // Start from garbage so that every element must be written.
  for (auto& row : m.m) for (float& e : row) e = 7.0f;
  D3DXMatrixTranslation(&m, 3, -4, 5);
  const float translation[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, -4, 5, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(translation[i], m.m[i / 4][i % 4]) << i;

  for (auto& row : m.m) for (float& e : row) e = 7.0f;
  D3DXMatrixScaling(&m, 2, -3, 4);
  const float scaling[16] = {2, 0, 0, 0, 0, -3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(scaling[i], m.m[i / 4][i % 4]) << i;

  for (auto& row : m.m) for (float& e : row) e = 7.0f;
  D3DXMatrixIdentity(&m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(i % 5 == 0 ? 1.0f : 0.0f, m.m[i / 4][i % 4]) << i;
}

// A quarter turn takes +x to +y: clockwise on a screen whose y points down.
TEST(Matrix, QuarterTurnAboutZ) {
  D3DXMATRIX r;
  D3DXMatrixRotationZ(&r, static_cast<float>(M_PI / 2));
  EXPECT_NEAR(0.0f, r._11, 1e-7f);
  EXPECT_FLOAT_EQ(1.0f, r._12);
  EXPECT_FLOAT_EQ(-1.0f, r._21);
  EXPECT_NEAR(0.0f, r._22, 1e-7f);
  EXPECT_EQ(1.0f, r._33);
  EXPECT_EQ(1.0f, r._44);
  ExpectPoint(Apply(r, 1, 0), 0, 1, 0, 1);
  ExpectPoint(Apply(r, 0, 1), -1, 0, 0, 1);
  ExpectPoint(Apply(r, 3, 2), -2, 3, 0, 1);

  // A sixth of a turn, from cos 60° = 0.5 and sin 60° = 0.8660254.
  D3DXMatrixRotationZ(&r, static_cast<float>(M_PI / 3));
  ExpectPoint(Apply(r, 2, 0), 1.0f, 1.7320508f, 0, 1);
}

// a × b applies a first: translate-then-scale and scale-then-translate differ.
TEST(Matrix, ProductsApplyTheLeftMatrixFirst) {
  D3DXMATRIX t, s, ts, st;
  D3DXMatrixTranslation(&t, 10, 20, 0);
  D3DXMatrixScaling(&s, 2, 3, 1);
  D3DXMatrixMultiply(&ts, &t, &s);
  D3DXMatrixMultiply(&st, &s, &t);
  ExpectPoint(Apply(ts, 1, 1), 22, 63, 0, 1);  // (1 + 10) × 2, (1 + 20) × 3
  ExpectPoint(Apply(st, 1, 1), 12, 23, 0, 1);  // 1 × 2 + 10, 1 × 3 + 20

  // The result may be written over an operand.
  D3DXMatrixMultiply(&t, &t, &s);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(ts.m[i / 4][i % 4], t.m[i / 4][i % 4]) << i;

  // A full product of dense matrices, checked element by element.
  D3DXMATRIX a, b, p;
  for (int i = 0; i < 16; ++i) {
    a.m[i / 4][i % 4] = static_cast<float>(i + 1);
    b.m[i / 4][i % 4] = static_cast<float>(16 - i);
  }
  D3DXMatrixMultiply(&p, &a, &b);
  EXPECT_EQ(80.0f, p._11);   // 1·16 + 2·12 + 3·8 + 4·4
  EXPECT_EQ(70.0f, p._12);   // 1·15 + 2·11 + 3·7 + 4·3
  EXPECT_EQ(386.0f, p._44);  // 13·13 + 14·9 + 15·5 + 16·1
}

// The point is taken as (x, y, 0, 1); w comes out of the fourth column and nothing is divided by it.
TEST(Matrix, TransformKeepsWUndivided) {
  D3DXMATRIX m;
  for (int i = 0; i < 16; ++i) m.m[i / 4][i % 4] = static_cast<float>(i + 1);
  // (2, 3, 0, 1) × m: the third row (9..12) must not contribute.
  ExpectPoint(Apply(m, 2, 3), 2 * 1 + 3 * 5 + 13, 2 * 2 + 3 * 6 + 14, 2 * 3 + 3 * 7 + 15,
              2 * 4 + 3 * 8 + 16);
}

}  // namespace
