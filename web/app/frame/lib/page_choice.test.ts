// @vitest-environment jsdom
// The views, their access and the notification routes, registered as at start-up.
import '../../features';
import type { PermissionUser } from '@zentrova-one/authorization';
import { viewAccess, viewIds } from '../../navigation';
import { viewDefinition } from '../feature_registry';
import { ViewRegistry, isBuiltPage } from '../view_registry';

const VIEW_IDS = viewIds();
import { choosePage } from './page_choice';

// The PDF preview's worker is an asset address the test server does not hand out; the page modules only need some address.
vi.mock('pdfjs-dist/legacy/build/pdf.worker.min.mjs?url', () => ({ default: '/pdf.worker.min.mjs' }));

const user = (permissions: string[], extra: Partial<PermissionUser> = {}): PermissionUser => ({
  id: 'u1',
  organisationId: 'o1',
  permissions,
  dataScopes: [],
  isSuperAdmin: false,
  roleName: 'Member',
  roleCategory: 'member',
  ...extra,
});

const nobody = user([]);
const everything = user(['*']);

describe('the page host access decision', () => {
  it.each(VIEW_IDS.map((view) => [view, viewAccess(view)] as const))(
    '%s: open to holders of its permissions, refused to a member holding none unless open to all',
    (view, needed) => {
      expect(choosePage(everything, view)).toEqual({ kind: 'page', view });
      expect(choosePage(nobody, view)).toEqual({ kind: needed.length === 0 ? 'page' : 'denied', view });
      for (const permission of needed) {
        expect(choosePage(user([permission]), view)).toEqual({ kind: 'page', view });
      }
    },
  );

  it.each([
    ['hrms', 'hrms.leave.apply'],
    ['interview', 'interview.candidate.view'],
  ])('%s opens for any permission of its module (%s)', (view, permission) => {
    expect(choosePage(user([permission]), view)).toEqual({ kind: 'page', view });
  });

  it('refuses a guarded view while the member is not known', () => {
    expect(choosePage(null, 'payroll')).toEqual({ kind: 'denied', view: 'payroll' });
    expect(choosePage(null, 'home')).toEqual({ kind: 'page', view: 'home' });
  });

  it.each(['old-dashboard', '', '__proto__', 'constructor'])('an id outside the catalogue (%j) shows home', (view) => {
    expect(choosePage(nobody, view)).toEqual({ kind: 'page', view: 'home' });
  });

  /** The views whose pages are built; every other view shows the placeholder page until its feature brings one. */
  const BUILT = [
    'admin', 'ai', 'ai-interview', 'alumni', 'analytics', 'approvals', 'assets', 'attendance', 'automation', 'benefits', 'calendar', 'canvas',
    'canvas-board', 'career', 'channel', 'code', 'code-workspace', 'company-policy', 'compensation',
    'departments', 'designations', 'development', 'dm', 'documents', 'drafts', 'email', 'employee-detail',
    'employees', 'engagement', 'expenses', 'files', 'growth', 'help', 'home', 'hr-copilot', 'hr-dashboard', 'hrms',
    'inbox', 'integrations', 'interview', 'interviews', 'jobs', 'learning', 'leaves', 'loans', 'meeting', 'members', 'my-attendance', 'my-benefits',
    'my-career', 'my-engagement', 'my-expenses', 'my-learning', 'my-leaves', 'my-payroll', 'my-performance',
    'my-projects', 'my-tasks', 'my-timesheet', 'offboarding', 'office', 'office-document', 'onboarding',
    'org-chart', 'payroll', 'performance-reviews', 'policies', 'preboarding', 'probation', 'project',
    'project-sprints', 'project-timeline', 'qa', 'relations', 'requisitions', 'saved', 'settings', 'shifts',
    'social', 'structure', 'talent-pool', 'tickets', 'timesheets', 'travel', 'voice', 'workforce',
  ];

  it('has exactly one page for every registered view, and a built view never falls back to the placeholder', async () => {
    expect(Object.keys(ViewRegistry).sort()).toEqual([...VIEW_IDS].sort());
    expect(VIEW_IDS.filter(isBuiltPage).sort()).toEqual([...BUILT].sort());
    for (const view of VIEW_IDS.filter(isBuiltPage)) {
      const loaded = await viewDefinition(view)!.page!();
      expect(typeof loaded.default, `${view} loads no page component`).toBe('function');
    }
  }, 60_000);
});
