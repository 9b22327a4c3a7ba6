import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { ReactNode } from 'react';
import type { Member } from '../../app/members';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import type { Task } from '../types';
import { NewTaskDialog } from './new_task_dialog';
import { TaskDetailDialog } from './task_detail_dialog';
import { TaskDetailDrawer } from './task_detail_drawer';

const held = new Set<string>();
vi.mock('../../app/permissions', () => ({ usePermissions: () => ({ can: (p: string) => held.has(p) }) }));

const TASK: Task = {
  id: 'task-1', projectId: 'p1', title: 'Write spec', status: 'todo', priority: 'high', completedAt: null, description: 'Draft',
  assigneeId: 'u2', startDate: '2026-03-01', dueDate: '2026-03-09T00:00:00.000Z', milestoneId: 'm1', sprintId: 's1',
};
const MEMBERS: Member[] = [
  { id: 'mb1', userId: 'u1', role: { id: 'r', name: 'Member', roleCategory: 'member' }, createdAt: '' } as Member,
  { id: 'mb2', userId: 'u2', role: { id: 'r2', name: 'Client reviewer', roleCategory: 'guest' }, createdAt: '' } as Member,
];
const USERS = new Map([
  ['u1', { id: 'u1', email: 'ana@x', firstName: 'Ana', lastName: 'Lee' }],
  ['u2', { id: 'u2', email: 'bo@x', firstName: 'Bo', lastName: 'Ng' }],
]);
const ROUTES = {
  'GET /projects/p1/milestones': answer(200, [{ id: 'm1', projectId: 'p1', name: 'Beta', status: 'pending', dueDate: null }]),
  'GET /projects/p1/sprints': answer(200, [{ id: 's1', projectId: 'p1', name: 'Sprint 1', startDate: '2026-03-01', endDate: '2026-03-14' }]),
  'GET /tasks/task-1/attachments': answer(200, []),
  'GET /projects/p1/activity': answer(200, { items: [{ id: 'a1', projectId: 'p1', action: 'task.status_changed', actorId: 'u1', resourceType: 'task', resourceId: 'task-1', metadata: {}, createdAt: '2026-03-02T10:00:00Z' }] }),
  'GET /auth/users': answer(200, [{ id: 'u1', email: 'ana@x', firstName: 'Ana', lastName: 'Lee' }]),
  'POST /tasks': answer(201, { ...TASK, id: 'task-2' }),
  'DELETE /tasks/task-1': answer(204),
};

function wrap(node: ReactNode) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  return render(<QueryClientProvider client={client}>{node}</QueryClientProvider>);
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  held.clear();
  for (const p of ['collaboration.task.edit', 'collaboration.task.create', 'collaboration.task.delete']) held.add(p);
});

describe('task dialog', () => {
  const open = (onSave = vi.fn(() => Promise.resolve()), onClose = vi.fn()) => {
    wrap(<TaskDetailDialog task={TASK} members={MEMBERS} usersById={USERS} onClose={onClose} onSave={onSave} />);
    return { onSave, onClose };
  };

  it('saves every field, a cleared due date as null', async () => {
    const { onSave } = open();
    fireEvent.change(screen.getByLabelText('Due date'), { target: { value: '' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(onSave).toHaveBeenCalledWith(TASK, {
      title: 'Write spec', description: 'Draft', status: 'todo', priority: 'high', assigneeId: 'u2', milestoneId: 'm1', sprintId: 's1', startDate: '2026-03-01', dueDate: null,
    });
  });

  it('marks complete by the form: a status changed to done without saving reopens', () => {
    const { onSave } = open();
    fireEvent.change(screen.getByLabelText('Status'), { target: { value: 'done' } });
    fireEvent.click(screen.getByRole('button', { name: 'Reopen' }));
    expect(onSave).toHaveBeenCalledWith(TASK, { status: 'todo' });
  });

  it('names external members and lists the task activity', async () => {
    installFakeRoutes(ROUTES);
    open();
    expect(within(screen.getByLabelText('Assignee')).getByRole('option', { name: 'Bo Ng (external)' })).toBeTruthy();
    expect(await screen.findByText(/task status changed by Ana Lee/)).toBeTruthy();
  });

  it('duplicates into no milestone and no sprint, then closes', async () => {
    const server = installFakeRoutes(ROUTES);
    const { onClose } = open();
    fireEvent.click(screen.getByRole('button', { name: 'Duplicate' }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(server.to('POST /tasks')[0]!.body).toEqual({
      projectId: 'p1', title: 'Write spec (copy)', description: 'Draft', assigneeId: 'u2', priority: 'high', startDate: '2026-03-01', dueDate: '2026-03-09', status: 'todo',
    });
  });

  it('asks before deleting', async () => {
    const server = installFakeRoutes(ROUTES);
    const { onClose } = open();
    fireEvent.click(screen.getByRole('button', { name: 'Delete' }));
    const ask = await screen.findByText('Delete the task "Write spec"? This cannot be undone.');
    expect(server.to('DELETE /tasks/task-1')).toHaveLength(0);
    fireEvent.click(within(ask.closest('[role="dialog"], [role="alertdialog"]') as HTMLElement).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(server.to('DELETE /tasks/task-1')).toHaveLength(1));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
  });
});

it('shows the drawer read-only without the edit right', () => {
  installFakeRoutes(ROUTES);
  held.delete('collaboration.task.edit');
  wrap(<TaskDetailDrawer task={TASK} projectName="Site" members={MEMBERS} usersById={USERS} onClose={() => {}} onSave={vi.fn()} />);
  for (const name of ['Task title', 'Status', 'Priority', 'Assignee', 'Start date', 'Due date', 'Milestone', 'Sprint', 'Add a description…']) {
    expect((screen.getByLabelText(name) as HTMLInputElement).disabled).toBe(true);
  }
  expect(screen.queryByRole('button', { name: 'Mark complete' })).toBeNull();
  expect((screen.getByRole('button', { name: 'Update' }) as HTMLButtonElement).disabled).toBe(true);
});

it('creates a new task with only the fields filled in', async () => {
  const server = installFakeRoutes(ROUTES);
  const onOpenChange = vi.fn();
  wrap(<NewTaskDialog open projectId="p1" members={MEMBERS} usersById={USERS} onOpenChange={onOpenChange} />);
  const create = screen.getByRole('button', { name: 'Create task' }) as HTMLButtonElement;
  expect(create.disabled).toBe(true);
  fireEvent.change(screen.getByLabelText('Task title'), { target: { value: '  Plan launch ' } });
  await screen.findByRole('option', { name: 'Sprint 1' });
  fireEvent.change(screen.getByLabelText('Sprint'), { target: { value: 's1' } });
  fireEvent.change(screen.getByLabelText('Due date'), { target: { value: '2026-04-01' } });
  fireEvent.click(create);
  await waitFor(() => expect(onOpenChange).toHaveBeenCalledWith(false));
  expect(server.to('POST /tasks')[0]!.body).toEqual({ projectId: 'p1', title: 'Plan launch', status: 'todo', priority: 'medium', sprintId: 's1', dueDate: '2026-04-01' });
});

describe('task files', () => {
  const doc = (id: string, fields: Record<string, unknown> = {}) => ({ id, originalName: `${id}.pdf`, mimeType: 'application/pdf', size: 4096, status: 'processed', ...fields });

  it('offers only files that belong with the task and attaches the chosen one', async () => {
    const server = installFakeRoutes({
      ...ROUTES,
      'GET /files': answer(200, [doc('loose'), doc('bug', { resourceType: 'qa-bug', resourceId: 'b1' }), doc('other', { resourceType: 'project', resourceId: 'p2' })]),
      'POST /tasks/task-1/attachments': answer(201, { id: 'a1', fileId: 'loose' }),
    });
    wrap(<TaskDetailDialog task={TASK} members={MEMBERS} usersById={USERS} onClose={() => {}} onSave={vi.fn()} />);
    fireEvent.click(screen.getByRole('button', { name: 'App files' }));
    const picker = await screen.findByRole('listbox', { name: 'App files' });
    await within(picker).findByText('loose.pdf');
    expect(within(picker).getAllByRole('option').map((o) => o.textContent)).toEqual(['loose.pdf4 KB']);
    fireEvent.click(within(picker).getByRole('option'));
    await waitFor(() => expect(server.to('POST /tasks/task-1/attachments')[0]?.body).toEqual({ fileId: 'loose' }));
    await waitFor(() => expect(screen.queryByRole('listbox')).toBeNull());
  });

  it('asks before removing an attachment', async () => {
    const server = installFakeRoutes({
      ...ROUTES,
      'GET /tasks/task-1/attachments': answer(200, [{ id: 'a1', fileId: 'f1' }]),
      'GET /files/f1': answer(200, doc('f1')),
      'DELETE /tasks/task-1/attachments/f1': answer(204),
    });
    wrap(<TaskDetailDialog task={TASK} members={MEMBERS} usersById={USERS} onClose={() => {}} onSave={vi.fn()} />);
    fireEvent.click(await screen.findByRole('button', { name: 'Remove attachment' }));
    const ask = await screen.findByText('Remove this file from the task?');
    expect(server.to('DELETE /tasks/task-1/attachments/f1')).toHaveLength(0);
    fireEvent.click(within(ask.closest('[role="dialog"], [role="alertdialog"]') as HTMLElement).getByRole('button', { name: 'Remove attachment' }));
    await waitFor(() => expect(server.to('DELETE /tasks/task-1/attachments/f1')).toHaveLength(1));
  });
});
