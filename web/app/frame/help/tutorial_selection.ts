import type { Tutorial } from './api';
import { MODULE_LABELS, type TutorialFilters } from './help_rules';

/** What the tutorials tab picks from the catalogue for its cards and groups. */

export const GETTING_STARTED = 'getting-started';
export const CONTINUE_LIMIT = 3;
export const GETTING_STARTED_LIMIT = 3;
export const RECENT_LIMIT = 4;
export const RECOMMENDED_LIMIT = 3;
/** A search this long that matches nothing is worth reporting. */
export const NO_RESULTS_MIN_LENGTH = 3;

const viewedAt = (t: Tutorial) => (t.lastViewedAt ? Date.parse(t.lastViewedAt) || 0 : 0);
const byLastViewed = (a: Tutorial, b: Tutorial) => viewedAt(b) - viewedAt(a);

/** "Continue learning": the tutorials in progress, the last one looked at first. */
export function continueLearning(tutorials: readonly Tutorial[]): Tutorial[] {
  return tutorials.filter((t) => t.status === 'in_progress').sort(byLastViewed).slice(0, CONTINUE_LIMIT);
}

/** "Getting started": the onboarding checklists of the member's role. */
export function gettingStarted(tutorials: readonly Tutorial[]): Tutorial[] {
  return tutorials.filter((t) => t.type === 'checklist' && t.category === GETTING_STARTED).slice(0, GETTING_STARTED_LIMIT);
}

/** The line under a getting-started checklist. */
export function gettingStartedLine(t: Pick<Tutorial, 'status' | 'completedSteps' | 'stale'>): string {
  const progress = t.status === 'not_started' ? 'Not started' : `${t.completedSteps.length} steps done`;
  return t.stale ? `${progress} · updated — worth retaking` : progress;
}

/** "Recently viewed": the tutorials looked at, the latest first. */
export function recentlyViewed(tutorials: readonly Tutorial[]): Tutorial[] {
  return tutorials.filter((t) => viewedAt(t) > 0).sort(byLastViewed).slice(0, RECENT_LIMIT);
}

/** "Recommended for you": tutorials not started yet, onboarding checklists aside (they have their own card). */
export function recommended(tutorials: readonly Tutorial[]): Tutorial[] {
  return tutorials.filter((t) => t.status === 'not_started' && t.category !== GETTING_STARTED).slice(0, RECOMMENDED_LIMIT);
}

export interface ModuleGroup {
  moduleId: string;
  label: string;
  tutorials: Tutorial[];
}

/** One group per module that has tutorials, in the modules' usual order; unknown modules last, by name. */
export function groupByModule(tutorials: readonly Tutorial[]): ModuleGroup[] {
  const known = Object.keys(MODULE_LABELS);
  const order = (id: string) => (known.includes(id) ? known.indexOf(id) : known.length);
  const ids = [...new Set(tutorials.map((t) => t.moduleId))].sort((a, b) => order(a) - order(b) || a.localeCompare(b));
  return ids.map((moduleId) => ({ moduleId, label: MODULE_LABELS[moduleId] ?? moduleId, tutorials: tutorials.filter((t) => t.moduleId === moduleId) }));
}

/** Whether any filter is set; without one the tab shows the recommendations and module groups. */
export const hasFilters = (f: TutorialFilters) => Boolean(f.search.trim() || f.moduleId || f.type || f.status);

/** The search text worth reporting as finding nothing, or null: long enough and without a match. */
export function unmatchedSearch(search: string, matches: number): string | null {
  const query = search.trim();
  return query.length >= NO_RESULTS_MIN_LENGTH && matches === 0 ? query : null;
}

/** The first name of the signed-in member, for "Your progress, Mike". */
export function firstNameOf(user: { firstName?: string | null } | null | undefined): string {
  return user?.firstName?.trim().split(/\s+/)[0] ?? '';
}
