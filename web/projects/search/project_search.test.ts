import { PROJECT_RESULT_KINDS, projectEntries } from './project_search';

describe('project entries', () => {
  it('shows the status with blanks for underscores and opens the project', () => {
    expect(projectEntries([{ id: 'p1', name: 'Website relaunch', status: 'on_hold' }])).toEqual([
      { id: 'p1', type: 'Project', title: 'Website relaunch', subtitle: 'Status: on hold', view: 'project', params: { projectId: 'p1' } },
    ]);
  });
});

describe("projects' kinds of server search results", () => {
  it.each([
    [{ resourceType: 'task', resourceId: 't1', metadata: { projectId: 'p1' } }, 'Task', { view: 'project', params: { projectId: 'p1' } }],
    [{ resourceType: 'project', resourceId: 'p2' }, 'Project', { view: 'project', params: { projectId: 'p2' } }],
    [{ resourceType: 'approval', resourceId: 'a1', metadata: { projectId: 'p3' } }, 'Approval', { view: 'project', params: { projectId: 'p3' } }],
  ])('%o is a %s opening %o', (partial, label, target) => {
    const kind = PROJECT_RESULT_KINDS[partial.resourceType]!;
    expect(kind.label).toBe(label);
    expect(kind.entry({ id: 'r', ...partial })).toEqual(target);
  });
});
