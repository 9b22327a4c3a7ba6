// @vitest-environment jsdom
// The views, their access and the notification routes, registered as at start-up.
import '../../features';
import { registerNotificationRoutes, routeNotification, type NotificationTarget } from './notification_router';

const ORG = '0a1c0000-0000-4000-8000-00000000ac3e';
const OTHER = '0b0e0000-0000-4000-8000-0000b03ea115';
const facts = { activeOrganisationId: ORG, isDirectChannel: (id: string) => id === 'dm1' };

it.each<[string | null, string | null, NotificationTarget | null]>([
  [null, 'employee', { view: 'home' }],
  [`/organisations/${ORG}/home/`, null, { view: 'home' }],
  [`/organisations/${ORG}/company-policy/pa1`, 'policy-assignment', { view: 'company-policy', params: { policyAssignmentId: 'pa1' } }],
  ['/channels/c1', 'message', { view: 'channel', params: { channelId: 'c1' } }],
  ['/channels/c1', 'direct-message', { view: 'dm', params: { channelId: 'c1' } }],
  ['/channels/dm1', 'message', { view: 'dm', params: { channelId: 'dm1' } }],
  ['/canvases/b1', null, { view: 'canvas-board', params: { canvasId: 'b1' } }],
  ['/meetings/m1', null, { view: 'meeting', params: { meetingId: 'm1' } }],
  [null, 'meeting', { view: 'meeting', params: {} }],
  ['/projects/p1/tasks/t1', null, { view: 'my-tasks', params: { projectId: 'p1', taskId: 't1' } }],
  [null, 'task', { view: 'my-tasks', params: {} }],
  ['/projects/p1/qa/BUG-7', null, { view: 'qa', params: { projectId: 'p1', qaBugId: 'BUG-7' } }],
  ['/projects/p1', 'approval', { view: 'project', params: { projectId: 'p1' } }],
  [null, 'approval', { view: 'project', params: {} }],
  ['/files/f1', null, { view: 'files' }],
  [null, 'ticket', { view: 'help', params: { helpTab: 'tickets' } }],
  [`/organisations/${ORG}/hrms/leave`, null, { view: 'hrms', params: { hrmsTab: 'leave' } }],
  [`/organisations/${ORG}/settings/notifications`, null, { view: 'settings', params: { settingsSection: 'notifications' } }],
  [`/organisations/${ORG}/my-payroll`, null, { view: 'my-payroll' }],
  [null, 'payslip', { view: 'my-payroll' }],
  [null, 'interview-evaluation', { view: 'interview' }],
  [null, 'hrms', { view: 'hrms', params: { hrmsTab: 'overview' } }],
  [null, 'ai-summary', { view: 'ai' }],
  [null, 'mystery', null],
  [null, 'constructor', null],
  [null, '__proto__', null],
  [`/organisations/${ORG}/not-a-view`, 'mystery', null],
  ['/channels/..%2F..%2Fsecret', 'message', null],
  [`https://app.example/channels/c9?x=1`, 'message', { view: 'channel', params: { channelId: 'c9' } }],
  [`/organisations/${OTHER}/hrms/leave`, null, { view: 'hrms', params: { hrmsTab: 'leave' }, organisationId: OTHER }],
])('%s (%s) opens %j', (link, type, want) => expect(routeNotification(link, type, facts)).toEqual(want));

it("tries a feature's rules by their order among the others, the first that applies winning", () => {
  // Registered once for this file's module; the paths and types below belong to no feature.
  registerNotificationRoutes({
    linkableViews: [],
    resourceTypeViews: {},
    rules: [
      { order: 200, route: (p) => (p.startsWith('/gadgets/') ? { view: 'files' } : null) },
      { order: 1, route: (p) => (p.startsWith('/gadgets/') ? { view: 'inbox' } : null) },
      { order: 125, route: (_p, type) => (type === 'gadget' ? { view: 'help' } : null) },
    ],
  });
  expect(routeNotification('/gadgets/g1', null, facts)).toEqual({ view: 'inbox' });
  expect(routeNotification(null, 'gadget', facts)).toEqual({ view: 'help' });
  // The channels rule still comes before a later one, and the resource types' fallback before order 200.
  expect(routeNotification('/channels/c1', 'message', facts)).toEqual({ view: 'channel', params: { channelId: 'c1' } });
});
