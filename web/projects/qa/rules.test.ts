import { qaFilterQuery } from './api';
import { allowedQaTransitions, qaAccess, qaStatusLabel, qaStatusRank, qaUserLabel } from './rules';
import type { QaModule, QaWorkflow } from './types';

const workflow: QaWorkflow = {
  statuses: [
    { key: 'new', label: 'New' },
    { key: 'triaged', label: 'Triage' },
    { key: 'in_progress', label: 'Work' },
    { key: 'fix_ready', label: 'Fix ready' },
    { key: 'closed', label: 'Close' },
  ],
  transitions: [
    { from: 'new', to: 'closed', roles: ['QA_LEAD'] },
    { from: 'new', to: 'triaged', roles: ['QA_LEAD', 'QA_ENGINEER'] },
    { from: 'new', to: 'in_progress', roles: [], actors: ['assignee'] },
    { from: 'new', to: 'fix_ready', roles: ['DEVELOPER'], actors: ['reporter'] },
    { from: 'triaged', to: 'closed', roles: ['QA_LEAD'] },
  ],
};
const bug = { status: 'new', reporterId: 'rita', assigneeId: 'arno' };

describe('allowedQaTransitions', () => {
  it.each([
    ['a lead', 'QA_LEAD', 'lena', ['triaged', 'closed']],
    ['an engineer', 'QA_ENGINEER', 'eve', ['triaged']],
    ['the assignee, whatever the roles', 'DEVELOPER', 'arno', ['in_progress', 'fix_ready']],
    ['the reporter without a listed role', 'VIEWER', 'rita', ['fix_ready']],
    ['a super administrator named nowhere', 'SUPER_ADMIN', 'sam', []],
    ['the reporter with no capability', null, 'rita', []],
    ['the reporter as an external user', 'EXTERNAL_CLIENT', 'rita', []],
  ])('offers %s the statuses in workflow order', (_who, capability, userId, expected) => {
    expect(allowedQaTransitions(workflow, bug, capability, userId)).toEqual(expected);
  });

  it.each([
    ['an empty workflow', { statuses: workflow.statuses, transitions: [] }],
    ['a workflow still loading', undefined],
  ])('offers nothing for %s', (_what, flow) => {
    expect(allowedQaTransitions(flow, bug, 'QA_LEAD', 'lena')).toEqual([]);
  });
});

describe('qaAccess', () => {
  const module = (permissions: string[], extra: Partial<QaModule> = {}): QaModule => ({ enabled: true, capability: 'QA_LEAD', external: false, permissions, ...extra });
  it('gives internal holders their rights and external users only comments', () => {
    const all = ['qa.edit', 'qa.assign', 'qa.delete', 'qa.change_status', 'qa.manage_visibility', 'qa.create', 'qa.ai_use'];
    const { external: internalFlag, ...rights } = qaAccess(module(all));
    expect([internalFlag, Object.values(rights).every(Boolean)]).toEqual([false, true]);
    const external = qaAccess(module(all, { external: true, capability: 'EXTERNAL_CLIENT' }));
    expect(external).toMatchObject({ external: true, editFields: false, changeStatus: false, aiAssist: false, commentAndAttach: true });
    expect(qaAccess(module(['qa.edit'])).commentAndAttach).toBe(true);
  });
  it('treats an unloaded module as the screen asks, without any right', () => {
    expect(qaAccess(undefined)).toMatchObject({ external: true, commentAndAttach: false });
    expect(qaAccess(undefined, 'internal')).toMatchObject({ external: false, editFields: false });
  });
});

it.each([
  ['fix_ready', 'Fix Ready', 4],
  ['wont_fix', "Won't Fix", 13],
  ['needs_more_info', 'needs more info', 15],
])('labels and ranks %s', (status, label, rank) => {
  expect([qaStatusLabel(status), qaStatusRank(status)]).toEqual([label, rank]);
});

it.each([
  [{}, ''],
  [{ status: '', severity: undefined }, ''],
  [{ status: 'new', q: 'a&b' }, '?status=new&q=a%26b'],
])('sends the filter %j as %j', (filter, query) => {
  expect(qaFilterQuery(filter)).toBe(query);
});

it.each([
  [null, '—'],
  ['u1', 'Ada Lovelace'],
  ['u2', 'bob@x.test'],
  ['0123456789abcdef', '01234567'],
])('names user %s as %s', (id, label) => {
  const users = new Map([['u1', { firstName: 'Ada', lastName: 'Lovelace ' }], ['u2', { firstName: '', lastName: null, email: 'bob@x.test' }]]);
  expect(qaUserLabel(users, id)).toBe(label);
});

describe('roles × states', () => {
  const flow: QaWorkflow = {
    statuses: ['new', 'triaged', 'in_progress', 'fix_ready', 'resolved', 'closed', 'reopened'].map((key) => ({ key, label: key })),
    transitions: [
      { from: 'new', to: 'triaged', roles: ['QA_LEAD', 'QA_ENGINEER'] },
      { from: 'triaged', to: 'in_progress', roles: ['DEVELOPER'], actors: ['assignee'] },
      { from: 'in_progress', to: 'fix_ready', roles: ['DEVELOPER'], actors: ['assignee'] },
      { from: 'resolved', to: 'closed', roles: ['QA_LEAD'], actors: ['reporter'] },
      { from: 'resolved', to: 'reopened', roles: ['QA_LEAD', 'QA_ENGINEER'], actors: ['reporter'] },
    ],
  };
  const roles = ['QA_LEAD', 'QA_ENGINEER', 'DEVELOPER', 'EXTERNAL_REPORTER'] as const;
  // Expected targets per state, in the order of `roles`; the caller is neither reporter nor assignee.
  const table: Array<[string, string[][]]> = [
    ['new', [['triaged'], ['triaged'], [], []]],
    ['triaged', [[], [], ['in_progress'], []]],
    ['in_progress', [[], [], ['fix_ready'], []]],
    ['resolved', [['closed', 'reopened'], ['reopened'], [], []]],
    ['closed', [[], [], [], []]],
  ];
  it.each(table.flatMap(([status, byRole]) => roles.map((role, i) => [status, role, byRole[i]!] as const)))('from %s, %s may go to %j', (status, role, want) => {
    expect(allowedQaTransitions(flow, { status, reporterId: 'r', assigneeId: 'a' }, role, 'someone')).toEqual(want);
  });
  it.each([
    ['reporter', 'resolved', 'r', ['closed', 'reopened']],
    ['assignee', 'triaged', 'a', ['in_progress']],
  ])('the %s gets the transitions that name them, whatever their internal role', (_who, status, userId, want) => {
    expect(allowedQaTransitions(flow, { status, reporterId: 'r', assigneeId: 'a' }, 'QA_ENGINEER', userId)).toEqual(want);
  });
});

describe('access table', () => {
  const keys = {
    QA_LEAD: ['qa.create', 'qa.edit', 'qa.assign', 'qa.delete', 'qa.change_status', 'qa.manage_visibility', 'qa.ai_use'],
    DEVELOPER: ['qa.create', 'qa.edit', 'qa.change_status', 'qa.ai_use'],
    VIEWER: ['qa.view'],
    EXTERNAL_REPORTER: ['qa.create', 'qa.edit', 'qa.assign', 'qa.change_status'],
  } as const;
  it.each([
    ['QA_LEAD', false, { editFields: true, assign: true, delete: true, changeStatus: true, changeVisibility: true, addSubtasks: true, aiAssist: true, commentAndAttach: true }],
    ['DEVELOPER', false, { editFields: true, assign: false, delete: false, changeStatus: true, changeVisibility: false, addSubtasks: true, aiAssist: true, commentAndAttach: true }],
    ['VIEWER', false, { editFields: false, assign: false, delete: false, changeStatus: false, changeVisibility: false, addSubtasks: false, aiAssist: false, commentAndAttach: false }],
    // An external user holds keys, yet only commenting follows from them.
    ['EXTERNAL_REPORTER', true, { editFields: false, assign: false, delete: false, changeStatus: false, changeVisibility: false, addSubtasks: false, aiAssist: false, commentAndAttach: true }],
  ] as const)('gives %s its rights', (capability, external, rights) => {
    expect(qaAccess({ enabled: true, capability, external, permissions: [...keys[capability]] })).toEqual({ external, ...rights });
  });
});
