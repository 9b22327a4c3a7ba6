import { HRMS_TABS, SELF_TITLED_TABS, mayOpenHrms, permittedTabs, shownTab } from './tabs';

const holding = (...rights: string[]) => (permission: string) => rights.includes(permission);
const prefixOf = (...rights: string[]) => (prefix: string) => rights.some((r) => r.startsWith(prefix));

it('holds 36 tabs in the catalogue order, the overview first', () => {
  expect(HRMS_TABS).toHaveLength(36);
  expect(HRMS_TABS[0]).toEqual({ id: 'overview', label: 'HR Overview' });
  expect(HRMS_TABS.at(-1)!.id).toBe('analytics');
});

it.each<[string, string[], string | null, string]>([
  ['only the right to apply for leave opens the overview', ['hrms.leave.apply'], null, 'HR Overview'],
  ['a tab without its right falls back to the overview, not a refusal', ['hrms.leave.apply'], 'payroll', 'HR Overview'],
  ['an unknown tab falls back', ['hrms.payroll.view'], 'nonsense', 'HR Overview'],
  ['a held tab is shown', ['hrms.payroll.view'], 'payroll', 'Payroll'],
  ['a tab without a permission is open to everyone', [], 'calendar', 'Calendar'],
  ['relations needs the filing right alone', ['hrms.relations.file'], 'relations', 'Relations'],
  ['relations is not opened by the viewing right', ['hrms.relations.view'], 'relations', 'HR Overview'],
  ['timesheets need the timesheet right, not attendance', ['hrms.attendance.view'], 'timesheets', 'HR Overview'],
])('%s', (_name, rights, hrmsTab, label) => {
  expect(shownTab(permittedTabs(holding(...rights)), hrmsTab).label).toBe(label);
});

it.each([
  ['shifts', true],
  ['structure', false],
  ['overview', false],
  ['policies', true],
])('the tab %s draws its own title: %s', (id, own) => {
  expect(SELF_TITLED_TABS.has(id)).toBe(own);
});

it.each<[string[], boolean]>([
  [['hrms.leave.apply'], true],
  [['hrms.access'], true],
  [['collaboration.access'], false],
  [[], false],
])('rights %j open the workspace: %s', (rights, open) => {
  expect(mayOpenHrms(prefixOf(...rights), holding(...rights))).toBe(open);
});
