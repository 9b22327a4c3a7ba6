import { periodChange, type ChangeRule } from './change';
import { ageInYears, initials, labelOf, percentOf, plural, relativeAge, titleCase } from './labels';
import { filterRows, pageOf, pagerButtons, searchRows, searchRowsOnce, sortRows, sortRowsOnce, topWithOther, whenChosen, type PagerForm } from './list';
import { actionsFor, decisionBody, type StatusAction } from './status_flow';
import { activityTimeline } from './activity';
import { barHeights, ringArcs, sparseLabels } from './chart_math';
import { inDeviceZone } from './test/zones';

const pages = (form: PagerForm, page: number, count: number) =>
  pagerButtons(form, page, count).map((b) => (b.kind === 'gap' ? '…' : b.page)).join(' ');

describe('pager forms', () => {
  it.each<[PagerForm, number, number, string]>([
    ['four-and-last', 1, 1, '1'],
    ['four-and-last', 1, 4, '1 2 3 4'],
    ['four-and-last', 1, 10, '1 2 3 4 … 10'],
    ['four-and-last', 7, 10, '1 2 3 4 … 10'],
    ['five-and-last', 3, 3, '1 2 3'],
    ['five-and-last', 1, 5, '1 2 3 4 5'],
    ['five-and-last', 1, 6, '1 2 3 4 5 … 6'],
    ['all-or-four-and-last', 1, 5, '1 2 3 4 5'],
    ['all-or-four-and-last', 1, 6, '1 2 3 4 … 6'],
    ['all-or-four-and-current', 5, 5, '1 2 3 4 5'],
    ['all-or-four-and-current', 1, 9, '1 2 3 4 …'],
    ['all-or-four-and-current', 7, 9, '1 2 3 4 7 …'],
    // On the last page its own button shows, so the current page is never without one.
    ['all-or-four-and-current', 9, 9, '1 2 3 4 9'],
    ['all-or-seven', 1, 7, '1 2 3 4 5 6 7'],
    ['all-or-seven', 1, 8, '1 2 … 7 8'],
    ['all-or-seven', 4, 8, '1 2 3 4 5 … 7 8'],
    ['all-or-seven', 10, 20, '1 2 … 9 10 11 … 19 20'],
    ['all-or-seven', 20, 20, '1 2 … 19 20'],
    ['all-or-seven', 3, 20, '1 2 3 4 … 19 20'],
    ['all-or-window', 3, 7, '1 2 3 4 5 6 7'],
    ['all-or-window', 4, 12, '1 2 3 4 5 … 12'],
    ['all-or-window', 6, 12, '1 … 5 6 7 … 12'],
    ['all-or-window', 9, 12, '1 … 8 9 10 11 12'],
    ['all-or-window', 10, 12, '1 … 8 9 10 11 12'],
  ])('%s on page %i of %i: %s', (form, page, count, shown) => {
    expect(pages(form, page, count)).toBe(shown);
  });

  it('pages rows and shows the last page for a page beyond it', () => {
    const rows = Array.from({ length: 17 }, (_, i) => i + 1);
    const view = pageOf(rows, 3, 8, 'five-and-last');
    expect([view.first, view.last, view.total, view.rows]).toEqual([17, 17, 17, [17]]);
    expect(pageOf(rows, 9, 8).page).toBe(3);
    expect(pageOf([], 1, 10)).toMatchObject({ first: 0, last: 0, pageCount: 1, rows: [] });
  });
});

describe('search, filters and sorting', () => {
  const rows = [
    { name: 'Asha Rao', dept: 'Finance', joined: '2026-02-01' },
    { name: 'bala K', dept: 'HR', joined: null },
    { name: 'Chen Li', dept: 'Finance', joined: '2025-11-20' },
  ];

  it('searches case-insensitively and keeps all rows for a blank query', () => {
    expect(searchRows(rows, 'FIN', (r) => [r.dept]).map((r) => r.name)).toEqual(['Asha Rao', 'Chen Li']);
    expect(searchRows(rows, '  ', (r) => [r.name])).toHaveLength(3);
  });

  it('folds the searched texts once per list and never matches across two fields', () => {
    const fields = vi.fn((r: (typeof rows)[number]) => [r.name, r.dept]);
    expect(searchRowsOnce(rows, 'name+dept', 'fin', fields).map((r) => r.name)).toEqual(['Asha Rao', 'Chen Li']);
    expect(searchRowsOnce(rows, 'name+dept', 'BALA', fields).map((r) => r.name)).toEqual(['bala K']);
    expect(searchRowsOnce(rows, 'name+dept', 'raofinance', fields)).toEqual([]);
    expect(searchRowsOnce(rows, 'name+dept', '', fields)).toHaveLength(3);
    expect(fields).toHaveBeenCalledTimes(3);
  });

  it('skips filters set to "all"', () => {
    const dept = (value: string) => whenChosen<(typeof rows)[number], string>(value, (r, v) => r.dept === v);
    expect(filterRows(rows, [dept('all')])).toHaveLength(3);
    expect(filterRows(rows, [dept('HR')]).map((r) => r.name)).toEqual(['bala K']);
  });

  it('sorts stably with missing values last in both directions', () => {
    expect(sortRows(rows, (r) => r.name).map((r) => r.name)).toEqual(['Asha Rao', 'bala K', 'Chen Li']);
    expect(sortRows(rows, (r) => r.joined, 'desc').map((r) => r.name)).toEqual(['Asha Rao', 'Chen Li', 'bala K']);
    expect(sortRows(rows, (r) => r.joined, 'asc').map((r) => r.name)).toEqual(['Chen Li', 'Asha Rao', 'bala K']);
    expect(sortRows(rows, (r) => r.dept).map((r) => r.name)).toEqual(['Asha Rao', 'Chen Li', 'bala K']);
  });

  it('sorts a list once per order and again for a new list', () => {
    const key = vi.fn((r: (typeof rows)[number]) => r.name);
    const first = sortRowsOnce(rows, 'name', key);
    expect(sortRowsOnce(rows, 'name', key)).toBe(first);
    expect(key).toHaveBeenCalledTimes(3);
    expect(sortRowsOnce(rows, 'name', key, 'desc').map((r) => r.name)).toEqual(['Chen Li', 'bala K', 'Asha Rao']);
    const refetched = [...rows];
    expect(sortRowsOnce(refetched, 'name', key)).not.toBe(first);
  });

  it('keeps the largest entries and sums the rest as one', () => {
    const entries = ['a', 'b', 'c', 'd', 'e', 'f', 'g'].map((label, i) => ({ label, value: i + 1 }));
    expect(topWithOther(entries, 5, 'Others')).toEqual([
      { label: 'g', value: 7 }, { label: 'f', value: 6 }, { label: 'e', value: 5 }, { label: 'd', value: 4 }, { label: 'c', value: 3 },
      { label: 'Others', value: 3 },
    ]);
    expect(topWithOther(entries.slice(0, 2), 5, 'Others')).toHaveLength(2);
  });
});

describe('period change', () => {
  it.each<[number, number, ChangeRule, string | null, 'up' | 'down' | null]>([
    [3, 2, 'hidden-when-new', '50%', 'up'],
    [1, 2, 'hidden-when-new', '50%', 'down'],
    [5, 0, 'hidden-when-new', null, null],
    [2, 2, 'hidden-when-new', '0%', 'up'],
    // A fall of 12.5 % reads 13 %, as a rise of 12.5 % does.
    [7, 8, 'hidden-when-new', '13%', 'down'],
    [9, 8, 'hidden-when-new', '13%', 'up'],
    [1, 0, 'hundred-when-new', '100%', 'up'],
    [0, 0, 'hundred-when-new', '0%', 'up'],
    [0, 4, 'hundred-when-new', '100%', 'down'],
    [3, 0, 'count-when-new', '+3 this qtr', 'up'],
    [0, 0, 'count-when-new', null, null],
    [1, 2, 'count-when-new', '-50%', 'down'],
    [3, 2, 'count-when-new', '+50%', 'up'],
  ])('%i against %i (%s): %s', (current, previous, rule, text, direction) => {
    const change = periodChange(current, previous, rule);
    expect(change?.text ?? null).toBe(text);
    expect(change?.direction ?? null).toBe(direction);
  });
});

describe('labels', () => {
  it('words values', () => {
    expect(titleCase('in_progress')).toBe('In Progress');
    expect(labelOf('action_required', { action_required: 'In Progress' })).toBe('In Progress');
    expect(labelOf('under_investigation')).toBe('Under Investigation');
    expect(labelOf(null)).toBe('—');
    expect(plural(1, 'day')).toBe('1 day');
    expect(plural(3, 'day')).toBe('3 days');
    expect(initials('asha  rao kumar')).toBe('AR');
    expect(percentOf(1, 3)).toBe(33);
    expect(percentOf(1, 0)).toBe(0);
  });

  describe('relative age', () => {
    inDeviceZone('Asia/Kolkata');
    const now = Date.parse('2026-03-20T06:00:00Z'); // 11:30 in Kolkata
    const ago = (ms: number) => new Date(now - ms).toISOString();
    const MIN = 60_000;
    const H = 60 * MIN;
    const D = 24 * H;

    it.each<[number, 'minutes' | 'short' | 'days', string]>([
      [30_000, 'minutes', 'just now'],
      [5 * MIN, 'minutes', '5 min ago'],
      [H, 'minutes', '1 hr ago'],
      [3 * H, 'minutes', '3 hrs ago'],
      [D, 'minutes', '1 day ago'],
      [4 * D, 'minutes', '4 days ago'],
      [5 * MIN, 'short', '5m ago'],
      [3 * H, 'short', '3h ago'],
      [4 * D, 'short', '4d ago'],
      [20 * D, 'short', '2w ago'],
      [40 * D, 'short', '08 Feb 2026'],
      [3 * H, 'days', 'today'],
      // 12 hours ago was 23:30 yesterday on the member's clock.
      [12 * H, 'days', '1 day ago'],
      [8 * D, 'days', '1 week ago'],
      [29 * D, 'days', '4 weeks ago'],
      [31 * D, 'days', '17 Feb 2026'],
    ])('%i ms ago (%s) reads %s', (ms, wording, text) => {
      expect(relativeAge(ago(ms), wording, { now })).toBe(text);
    });

    it('computes an age in whole years, birthday included', () => {
      expect(ageInYears('1990-03-20', undefined, now)).toBe(36);
      expect(ageInYears('1990-03-21', undefined, now)).toBe(35);
      expect(ageInYears('2030-01-01', undefined, now)).toBeNull();
      expect(ageInYears('', undefined, now)).toBeNull();
    });
  });
});

describe('status actions table', () => {
  const table: StatusAction[] = [
    { action: 'approve', label: ' Approve', from: ['pending', 'hr_review'], to: 'approved', right: 'manage' },
    { action: 'reject', label: ' Reject', from: ['pending', 'hr_review'], to: 'rejected', right: 'manage', note: { label: 'Rejection note' } },
    { action: 'cancel', label: 'Cancel', from: ['draft', 'pending'], to: 'cancelled', right: 'create' },
  ];

  it('offers the actions of a status that the member has the right for', () => {
    expect(actionsFor(table, 'pending', () => true).map((a) => a.action)).toEqual(['approve', 'reject', 'cancel']);
    expect(actionsFor(table, 'PENDING', (r) => r === 'create').map((a) => a.action)).toEqual(['cancel']);
    expect(actionsFor(table, 'approved')).toEqual([]);
    expect(actionsFor(table, null)).toEqual([]);
  });

  it('sends a note only when one was typed', () => {
    expect(decisionBody('  too high ')).toEqual({ reviewNote: 'too high' });
    expect(decisionBody('   ')).toEqual({});
    expect(decisionBody(null)).toEqual({});
  });
});

describe('activity and charts', () => {
  it('lists activity newest first and drops entries without a time', () => {
    const entries = [
      { title: 'Claim submitted', at: '2026-03-01T10:00:00Z' },
      { title: 'Reimbursed', at: null },
      { title: 'Manager approved', at: '2026-03-02T09:00:00Z' },
      { title: 'Finance approved', at: '2026-03-02T09:00:00Z' },
    ];
    expect(activityTimeline(entries).map((e) => e.title)).toEqual(['Manager approved', 'Finance approved', 'Claim submitted']);
  });

  it('lays ring arcs end to end by share', () => {
    const arcs = ringArcs([1, 3, -2], 100);
    expect(arcs.map((a) => [a.share, a.length, a.start])).toEqual([[0.25, 25, 0], [0.75, 75, 25], [0, 0, 100]]);
    expect(ringArcs([0, 0], 100).every((a) => a.length === 0)).toBe(true);
  });

  it('scales bars to the largest with floors for small and empty bars', () => {
    expect(barHeights([0, 1, 50, 100], { min: 12, zero: 4 })).toEqual([4, 12, 50, 100]);
    expect(barHeights([0.5], {})).toEqual([50]);
    expect(sparseLabels(['1', '2', '3', '4', '5', '6', '7', '8', '9', '10', '11', '12', '13'], 6)).toEqual(['1', '', '', '4', '', '', '7', '', '', '10', '', '', '13']);
  });
});
