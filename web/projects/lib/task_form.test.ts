import type { ProjectActivity, Task } from '../types';
import { EMPTY_TASK_FORM, activityAuthor, assigneeLabel, completeBody, duplicateBody, newTaskBody, pickableFiles, saveBody, taskActivity, taskFormOf } from './task_form';

const task = (fields: Partial<Task> = {}): Task => ({
  id: 't1', projectId: 'p1', title: 'Write spec', status: 'in_review', priority: 'high', completedAt: null,
  description: 'Draft', assigneeId: 'u2', startDate: '2026-03-01T00:00:00.000Z', dueDate: '2026-03-09', milestoneId: 'm1', sprintId: 's1',
  ...fields,
});

describe('task form', () => {
  it('fills from a task, reading dates as their first ten characters', () => {
    expect(taskFormOf(task())).toEqual({
      title: 'Write spec', description: 'Draft', status: 'in_review', priority: 'high', assigneeId: 'u2',
      startDate: '2026-03-01', dueDate: '2026-03-09', milestoneId: 'm1', sprintId: 's1',
    });
  });

  it('falls back to todo, medium and empty fields', () => {
    const bare = { id: 't', projectId: 'p', title: 'x', completedAt: null } as unknown as Task;
    expect(taskFormOf(bare)).toEqual({ ...EMPTY_TASK_FORM, title: 'x' });
  });

  it('saves emptied fields as null and a blank title as empty text', () => {
    const form = { ...taskFormOf(task()), title: '   ', description: '  ', assigneeId: '', milestoneId: '', sprintId: '', startDate: '', dueDate: '' };
    expect(saveBody(form)).toEqual({
      title: '', description: null, status: 'in_review', priority: 'high', assigneeId: null, milestoneId: null, sprintId: null, startDate: null, dueDate: null,
    });
  });

  it.each([
    ['todo', { status: 'done' }],
    ['done', { status: 'todo' }],
  ] as const)('completing from a form at %s sends %j', (status, body) => {
    expect(completeBody({ ...EMPTY_TASK_FORM, status })).toEqual(body);
  });

  it('duplicates with the same fields in no milestone and no sprint', () => {
    expect(duplicateBody(task(), taskFormOf(task()))).toEqual({
      projectId: 'p1', title: 'Write spec (copy)', description: 'Draft', assigneeId: 'u2', priority: 'high', startDate: '2026-03-01', dueDate: '2026-03-09', status: 'in_review',
    });
  });

  it("duplicates under the stored title when the form's is blank, leaving out empty fields", () => {
    const form = { ...EMPTY_TASK_FORM, title: ' ' };
    expect(duplicateBody(task(), form)).toEqual({ projectId: 'p1', title: 'Write spec (copy)', priority: 'medium', status: 'todo' });
  });

  it('creates a new task leaving out every empty optional field', () => {
    expect(newTaskBody('p1', { ...EMPTY_TASK_FORM, title: '  Plan  ' })).toEqual({ projectId: 'p1', title: 'Plan', status: 'todo', priority: 'medium' });
    expect(newTaskBody('p1', { ...taskFormOf(task()), description: ' Draft ' })).toEqual({
      projectId: 'p1', title: 'Write spec', description: 'Draft', status: 'in_review', priority: 'high', assigneeId: 'u2', milestoneId: 'm1', sprintId: 's1',
      startDate: '2026-03-01', dueDate: '2026-03-09',
    });
  });
});

describe('editor lists', () => {
  it.each([
    ['Client viewer', 'Ana (external)'],
    ['EXTERNAL partner', 'Ana (external)'],
    ['Member', 'Ana'],
    [undefined, 'Ana'],
  ])('a member with role %s reads %s', (role, label) => expect(assigneeLabel('Ana', role)).toBe(label));

  it('keeps the first eight activity entries of the task', () => {
    const entries = Array.from({ length: 12 }, (_, i) => ({ id: `a${i}`, resourceId: i === 3 ? 'other' : 't1' }) as ProjectActivity);
    expect(taskActivity(entries, 't1').map((e) => e.id)).toEqual(['a0', 'a1', 'a2', 'a4', 'a5', 'a6', 'a7', 'a8']);
  });

  it.each([
    [undefined, 'Unknown'],
    [{ firstName: ' Ana ', lastName: '', email: 'a@x' }, 'Ana'],
    [{ firstName: '', lastName: null, email: 'a@x' }, 'a@x'],
  ])('names the author %j as %s', (user, name) => expect(activityAuthor(user)).toBe(name));

  it('offers only files that belong with the task', () => {
    const files = [
      { id: 'loose' },
      { id: 'own-project', resourceType: 'project', resourceId: 'p1' },
      { id: 'other-project', resourceType: 'project', resourceId: 'p2' },
      { id: 'bug', resourceType: 'qa-bug', resourceId: 'b1' },
      { id: 'drive', resourceType: 'drive', resourceId: 'd1' },
      { id: 'pending', status: 'pending' },
      { id: 'quarantined', status: 'quarantined' },
      { id: 'attached' },
    ];
    expect(pickableFiles(files, new Set(['attached']), 'p1').map((f) => f.id)).toEqual(['loose', 'own-project', 'drive']);
  });
});
