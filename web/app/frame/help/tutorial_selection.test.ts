import type { Tutorial } from './api';
import { NO_FILTERS } from './help_rules';
import {
  continueLearning,
  firstNameOf,
  gettingStarted,
  gettingStartedLine,
  groupByModule,
  hasFilters,
  recentlyViewed,
  recommended,
  unmatchedSearch,
} from './tutorial_selection';

const tutorial = (id: string, patch: Partial<Tutorial> = {}): Tutorial => ({
  id, slug: id, title: id, description: '', type: 'article', moduleId: 'collaboration', category: 'basics', estimatedMinutes: 3,
  status: 'not_started', currentStep: 0, completedSteps: [], stale: false, lastViewedAt: null, content: {}, ...patch,
});
const ids = (list: readonly Tutorial[]) => list.map((t) => t.id);
const at = (minute: number) => `2026-12-01T10:${String(minute).padStart(2, '0')}:00Z`;

describe('tutorial selection', () => {
  it('continues the tutorials in progress, the last viewed first, at most three', () => {
    const list = [
      tutorial('old', { status: 'in_progress', lastViewedAt: at(1) }),
      tutorial('done', { status: 'completed', lastViewedAt: at(9) }),
      tutorial('new', { status: 'in_progress', lastViewedAt: at(8) }),
      tutorial('never', { status: 'in_progress' }),
      tutorial('mid', { status: 'in_progress', lastViewedAt: at(5) }),
    ];
    expect(ids(continueLearning(list))).toEqual(['new', 'mid', 'old']);
    expect(continueLearning([tutorial('a')])).toEqual([]);
  });

  it('picks up to three getting-started checklists', () => {
    const list = [
      tutorial('g1', { type: 'checklist', category: 'getting-started' }),
      tutorial('article', { type: 'article', category: 'getting-started' }),
      tutorial('other', { type: 'checklist', category: 'basics' }),
      tutorial('g2', { type: 'checklist', category: 'getting-started' }),
      tutorial('g3', { type: 'checklist', category: 'getting-started' }),
      tutorial('g4', { type: 'checklist', category: 'getting-started' }),
    ];
    expect(ids(gettingStarted(list))).toEqual(['g1', 'g2', 'g3']);
  });

  it.each([
    [{ status: 'not_started', completedSteps: [], stale: false }, 'Not started'],
    [{ status: 'in_progress', completedSteps: [0, 2], stale: false }, '2 steps done'],
    [{ status: 'in_progress', completedSteps: [], stale: false }, '0 steps done'],
    [{ status: 'completed', completedSteps: [0, 1, 2], stale: true }, '3 steps done · updated — worth retaking'],
  ] as const)('a checklist %j reads %j', (t, line) => {
    expect(gettingStartedLine({ ...t, completedSteps: [...t.completedSteps] })).toBe(line);
  });

  it('lists up to four recently viewed, latest first, skipping unviewed and unreadable dates', () => {
    const list = [
      tutorial('a', { lastViewedAt: at(1) }), tutorial('b', { lastViewedAt: at(4) }), tutorial('c'), tutorial('d', { lastViewedAt: 'soon' }),
      tutorial('e', { lastViewedAt: at(3) }), tutorial('f', { lastViewedAt: at(2) }), tutorial('g', { lastViewedAt: at(5) }),
    ];
    expect(ids(recentlyViewed(list))).toEqual(['g', 'b', 'e', 'f']);
  });

  it('recommends up to three not started, onboarding checklists aside', () => {
    const list = [
      tutorial('onboarding', { category: 'getting-started', type: 'checklist' }),
      tutorial('started', { status: 'in_progress' }),
      tutorial('a'), tutorial('b', { status: 'completed' }), tutorial('c'), tutorial('d'), tutorial('e'),
    ];
    expect(ids(recommended(list))).toEqual(['a', 'c', 'd']);
  });

  it('groups by module in the usual module order, unknown modules last', () => {
    const list = [
      tutorial('c1'), tutorial('x', { moduleId: 'legal' }), tutorial('h1', { moduleId: 'hrms' }),
      tutorial('d1', { moduleId: 'dashboard' }), tutorial('c2'),
    ];
    expect(groupByModule(list).map((g) => [g.label, ids(g.tutorials)])).toEqual([
      ['Dashboard', ['d1']], ['Collaboration', ['c1', 'c2']], ['HRMS', ['h1']], ['legal', ['x']],
    ]);
    expect(groupByModule([])).toEqual([]);
  });

  it.each([
    [NO_FILTERS, false],
    [{ ...NO_FILTERS, search: '   ' }, false],
    [{ ...NO_FILTERS, search: 'le' }, true],
    [{ ...NO_FILTERS, moduleId: 'hrms' }, true],
    [{ ...NO_FILTERS, type: 'video' }, true],
    [{ ...NO_FILTERS, status: 'completed' }, true],
  ])('filters %j are set: %s', (filters, set) => {
    expect(hasFilters(filters)).toBe(set);
  });

  it.each([
    ['zz', 0, null],
    ['  zz  ', 0, null],
    ['zzz', 0, 'zzz'],
    [' payslip ', 0, 'payslip'],
    ['leave', 1, null],
  ])('search %j with %i matches is reported as %j', (search, matches, query) => {
    expect(unmatchedSearch(search, matches)).toBe(query);
  });

  it.each([
    [{ firstName: 'Mike' }, 'Mike'],
    [{ firstName: '  Mary Ann ' }, 'Mary'],
    [{ firstName: null }, ''],
    [undefined, ''],
  ])('the first name of %j is %j', (user, name) => {
    expect(firstNameOf(user)).toBe(name);
  });
});
