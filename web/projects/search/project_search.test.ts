import { projectEntries } from './project_search';

describe('project entries', () => {
  it('shows the status with blanks for underscores and opens the project', () => {
    expect(projectEntries([{ id: 'p1', name: 'Website relaunch', status: 'on_hold' }])).toEqual([
      { id: 'p1', type: 'Project', title: 'Website relaunch', subtitle: 'Status: on hold', view: 'project', params: { projectId: 'p1' } },
    ]);
  });
});
