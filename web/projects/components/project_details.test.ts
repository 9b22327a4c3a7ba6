import { projectProgress } from './project_details';

describe('project details', () => {
  it.each([
    [[], 'No tasks'],
    [[{ status: 'done' }, { status: 'todo' }, { status: 'in_review' }], '1/3 tasks done'],
  ])('reports progress of %j', (tasks, text) => {
    expect(projectProgress(tasks)).toBe(text);
  });
});
