// Fourier-Motzkin elimination under the index-set (Chernikov) rule, with the
// column choice and early output of finite inequalities of option o.
#pragma once

#include "engine/rowstore.h"

namespace tuvex {


// The fewest pairs of a step that go to a team of threads (when the host
// allows more than one, see engine/workers.h), the fewest visits of the
// lists of tight elements when the pairs are found through them, and the
// fewest rows of a step's row operations that do, and in long numbers the
// fewest multipliers of a row besides; smaller steps stay on the calling
// thread, where a team would not pay. Tests lower them; tuning constants of
// the process, no state of a call.
extern long long team_min_pairs;
extern long long team_min_visits;
extern int team_min_rows;
extern int lane_min_multipliers;

// Eliminates T of the L columns of the R inequality rows at the start of
// ar2 (L slots each, the last the right-hand side). ord null: columns 0 ..
// T-1, which hold non-negative variables; otherwise the free variables of
// columns ord[0 .. T-1] in that order. On return list elements 0 .. ineq-1
// are the result rows (K = L - T slots each, contiguous from the start of
// ar3) and elements ineq .. ineq+equa-1 the equations in ar4. With store and
// option o, finite inequalities are appended to the file fname as they are
// found; idx names their variables. The result rows are scaled to
// right-hand side +-1 (primitive when it is 0); in long numbers, form
// primitive keeps them primitive integral instead, for a caller that makes
// them integral next: the scaling would give every value a fraction, which
// that only undoes.
enum class Long_results { unit_rhs, primitive };
void fourier_motzkin(Engine_state &cs, const char *fname, int R, int L, int T, int store, const int *idx, const int *ord,
                     Long_results form = Long_results::unit_rhs);

}  // namespace tuvex
