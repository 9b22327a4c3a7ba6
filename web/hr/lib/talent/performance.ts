/**
 * Performance: review cycles, reviews, goals and improvement plans. Pure logic — who may act on a
 * review, how a cycle is shown, the cycle figures and the bodies the dialogs send.
 */
import { EMPTY, UTC, daysBetween, formatCalendarDate, fullName, today, type InstantInput } from '@zentrova-one/kit';
import type { PerformanceReview, ReviewCycle } from '../../types';

export const REVIEW_CRITERIA = ['quality', 'productivity', 'communication', 'teamwork', 'initiative'] as const;
export type Criterion = (typeof REVIEW_CRITERIA)[number];

export type CycleStatusLabel = 'Archived' | 'Completed' | 'Draft' | 'Upcoming' | 'In Progress';

/** The cycles' "today": the current UTC date, whatever the member's zone. */
export const cycleToday = (now: InstantInput = Date.now()): string => today(UTC, now);

/** How a cycle is shown, from its stored status and its dates (compared as text). */
export function reviewCycleStatusLabel(cycle: Pick<ReviewCycle, 'status' | 'startDate' | 'endDate'>, todayText: string): CycleStatusLabel {
  const s = String(cycle.status ?? '').toLowerCase();
  if (s === 'archived') return 'Archived';
  if (s === 'closed' || s === 'completed') return 'Completed';
  if (s === 'draft') return 'Draft';
  if (cycle.endDate && cycle.endDate < todayText) return 'Completed';
  if (cycle.startDate && cycle.startDate > todayText) return 'Upcoming';
  return 'In Progress';
}

const shortDate = (d: string) => formatCalendarDate(d);

/** "<start> – <end>" with "—" for a missing side; "—" without either. */
export function cyclePeriod(cycle: Pick<ReviewCycle, 'startDate' | 'endDate'>): string {
  if (!cycle.startDate && !cycle.endDate) return EMPTY;
  return `${cycle.startDate ? shortDate(cycle.startDate) : EMPTY} – ${cycle.endDate ? shortDate(cycle.endDate) : EMPTY}`;
}

const isDone = (r: PerformanceReview) => r.status === 'submitted' || r.status === 'acknowledged';

export interface CycleRow {
  cycle: ReviewCycle;
  description: string;
  period: string;
  participants: number;
  progress: number;
  status: CycleStatusLabel;
}

export function cycleRow(cycle: ReviewCycle, reviews: readonly PerformanceReview[], todayText: string): CycleRow {
  const own = reviews.filter((r) => r.cycleId === cycle.id || r.cycle?.id === cycle.id);
  return {
    cycle,
    description: cycle.startDate ? `${shortDate(cycle.startDate)} review cycle` : 'No period set',
    period: cyclePeriod(cycle),
    participants: own.length,
    progress: own.length ? Math.round((own.filter(isDone).length / own.length) * 100) : 0,
    status: reviewCycleStatusLabel(cycle, todayText),
  };
}

export const CYCLE_TABS = ['All Cycles', 'Draft', 'In Progress', 'Upcoming', 'Completed', 'Archived'] as const;
export type CycleTab = (typeof CYCLE_TABS)[number];
export const CYCLE_SORTS = ['Latest', 'Oldest', 'Name A–Z'] as const;
export type CycleSort = (typeof CYCLE_SORTS)[number];
export const CYCLES_PER_PAGE = 8;

/** The rows of a tab matching the search (name and description, case-insensitive), in the chosen order. */
export function shownCycleRows(rows: readonly CycleRow[], tab: CycleTab, search: string, sort: CycleSort): CycleRow[] {
  const q = search.trim().toLowerCase();
  const kept = rows.filter(
    (r) => (tab === 'All Cycles' || r.status === tab) && (!q || r.cycle.name.toLowerCase().includes(q) || r.description.toLowerCase().includes(q)),
  );
  const start = (r: CycleRow) => r.cycle.startDate ?? '';
  if (sort === 'Name A–Z') return kept.sort((a, b) => a.cycle.name.localeCompare(b.cycle.name));
  return kept.sort((a, b) => (sort === 'Latest' ? start(b).localeCompare(start(a)) : start(a).localeCompare(start(b))));
}

export const cycleTabCount = (rows: readonly CycleRow[], tab: CycleTab) => (tab === 'All Cycles' ? rows.length : rows.filter((r) => r.status === tab).length);

/** The cycle menu's actions for a displayed status. */
export function cycleMenuActions(status: CycleStatusLabel): Array<'Activate' | 'Close' | 'Archive'> {
  const out: Array<'Activate' | 'Close' | 'Archive'> = [];
  if (status !== 'In Progress' && status !== 'Archived') out.push('Activate');
  if (status === 'In Progress') out.push('Close');
  if (status !== 'Archived') out.push('Archive');
  return out;
}

/** The performance tab's cycle buttons, from the stored status. */
export const tabCycleActions = (status: string): Array<'Activate' | 'Close'> =>
  status === 'active' ? ['Close'] : status === 'closed' ? [] : ['Activate'];

/** The figures over all reviews: count and share of each state. */
export function reviewFigures(reviews: readonly PerformanceReview[]) {
  const total = reviews.length;
  const count = (s: string) => reviews.filter((r) => r.status === s).length;
  const figure = (n: number) => ({ count: n, pct: total ? Math.round((n / total) * 100) : 0 });
  return { total, inProgress: figure(count('submitted')), completed: figure(count('acknowledged')), pending: figure(count('pending')) };
}

/** The first cycle shown "In Progress", else the first "Upcoming", else the first cycle. */
export function currentCycle(cycles: readonly ReviewCycle[], todayText: string): ReviewCycle | null {
  const by = (label: CycleStatusLabel) => cycles.find((c) => reviewCycleStatusLabel(c, todayText) === label);
  return by('In Progress') ?? by('Upcoming') ?? cycles[0] ?? null;
}

export interface CycleRing {
  total: number;
  completed: number;
  inProgress: number;
  notStarted: number;
  /** Share of each part in whole percent. */
  pct: { completed: number; inProgress: number; notStarted: number };
}

/** The current cycle's ring: out of the larger of the head count and the cycle's reviews. */
export function cycleRing(cycle: ReviewCycle, reviews: readonly PerformanceReview[], employeeCount: number): CycleRing {
  const own = reviews.filter((r) => r.cycleId === cycle.id || r.cycle?.id === cycle.id);
  const completed = own.filter((r) => r.status === 'acknowledged').length;
  const inProgress = own.filter((r) => r.status === 'submitted').length;
  const total = Math.max(employeeCount, own.length);
  const notStarted = Math.max(0, total - completed - inProgress);
  const pct = (n: number) => (total ? Math.round((n / total) * 100) : 0);
  return { total, completed, inProgress, notStarted, pct: { completed: pct(completed), inProgress: pct(inProgress), notStarted: pct(notStarted) } };
}

/** "<d> days remaining", "Ends today" or "Ended", from whole days to the end date; null without one. */
export function cycleTimeLeft(endDate: string | null | undefined, todayText: string): string | null {
  if (!endDate) return null;
  const d = daysBetween(todayText, endDate.slice(0, 10));
  return d > 0 ? `${d} days remaining` : d === 0 ? 'Ends today' : 'Ended';
}

// ---- reviews: who may act ----

export interface Me {
  userId: string | null;
  employeeId: string | null;
}

const CLOSED_REVIEW = ['submitted', 'acknowledged', 'cancelled'];

export function isReviewerOf(review: PerformanceReview, me: Me): boolean {
  const r = review.reviewerId;
  if (r && ((me.userId && r === me.userId) || (me.employeeId && r === me.employeeId))) return true;
  return Boolean(me.employeeId && review.reviewerEmployee?.id === me.employeeId);
}

export const maySubmitReview = (review: PerformanceReview, me: Me, manager: boolean) =>
  (manager || isReviewerOf(review, me)) && !CLOSED_REVIEW.includes(review.status);

export const mayAcknowledge = (review: PerformanceReview, me: Me) =>
  review.status === 'submitted' && Boolean(me.employeeId) && review.employee?.id === me.employeeId;

/** Managers, once, on a finished review that is not about themselves. */
export const mayRecommend = (review: PerformanceReview, manager: boolean, me: Me) =>
  manager && (review.status === 'submitted' || review.status === 'acknowledged') && !review.recommendation && !(me.employeeId && review.employee?.id === me.employeeId);

export const reviewType = (review: PerformanceReview) => review.type ?? 'manager';
export const personName = (p: { firstName?: string | null; lastName?: string | null } | null | undefined) => fullName(p) || EMPTY;
export const ratingText = (n: number | null | undefined) => (n ? `${n}/5` : EMPTY);

export interface ReviewForm {
  overallRating: number | null;
  ratings: Partial<Record<Criterion, number>>;
  strengths: string;
  improvements: string;
  comments: string;
}

export const emptyReviewForm = (): ReviewForm => ({ overallRating: null, ratings: {}, strengths: '', improvements: '', comments: '' });

/** The submit body: the whole form, an unset rating as null and empty texts as null. */
export function reviewBody(form: ReviewForm) {
  const text = (s: string) => (s.trim() ? s.trim() : null);
  return { overallRating: form.overallRating, ratings: form.ratings, strengths: text(form.strengths), improvements: text(form.improvements), comments: text(form.comments) };
}

// ---- recommendations, goals and plans ----

/** Each non-empty trimmed line, in order. */
export const linesOf = (text: string) => text.split('\n').map((l) => l.trim()).filter(Boolean);

export type Recommendation = 'increment' | 'promotion' | 'pip';

/** The recommend body, or the reason it cannot be sent. */
export function recommendBody(form: { recommendation: Recommendation | ''; ctc: string; effectiveDate: string; objectives: string; note: string }):
  | { ok: true; body: Record<string, unknown> }
  | { ok: false; error: string } {
  if (!form.recommendation) return { ok: false, error: 'Choose a recommendation.' };
  const note = form.note.trim() || undefined;
  if (form.recommendation === 'pip') {
    const objectives = linesOf(form.objectives).map((title) => ({ title }));
    if (!objectives.length) return { ok: false, error: 'Add at least one objective.' };
    return { ok: true, body: { recommendation: 'pip', note, objectives } };
  }
  const ctc = Number(form.ctc);
  if (!form.ctc.trim() || !Number.isFinite(ctc) || ctc <= 0) return { ok: false, error: 'Proposed CTC must be above 0.' };
  return { ok: true, body: { recommendation: form.recommendation, note, proposedSalary: { ctc, currency: 'INR' }, effectiveDate: form.effectiveDate || undefined } };
}

export interface KeyResultLine {
  title: string;
  targetValue?: number;
  unit?: string;
}

/** OKR lines "title | target | unit": split at "|" and trimmed; the target when it is a number, the unit when present. */
export function parseKeyResults(text: string): KeyResultLine[] {
  return linesOf(text).flatMap((line) => {
    const [title = '', target = '', unit = ''] = line.split('|').map((p) => p.trim());
    if (!title) return [];
    const out: KeyResultLine = { title };
    const n = Number(target);
    if (target && Number.isFinite(n)) out.targetValue = n;
    if (unit) out.unit = unit;
    return [out];
  });
}

/** Progress as shown: a whole percentage within 0–100. */
export const clampProgress = (p: unknown) => {
  const n = typeof p === 'number' && Number.isFinite(p) ? p : 0;
  return Math.max(0, Math.min(100, Math.round(n)));
};

export const GOAL_STATUS_LABELS: Record<string, string> = { on_track: 'On track', at_risk: 'At risk', completed: 'Completed', cancelled: 'Cancelled' };

/** "<done>/<total> done" of a plan's objectives. */
export function objectivesDone(objectives: ReadonlyArray<{ status?: string }> | null | undefined): string {
  const list = objectives ?? [];
  return `${list.filter((o) => o.status === 'done').length}/${list.length} done`;
}
