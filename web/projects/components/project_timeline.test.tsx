import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import type { Project, Task } from '../types';
import { ProjectTimeline } from './project_timeline';

vi.mock('../../app/permissions', () => ({ usePermissions: () => ({ can: () => true }) }));

const project: Project = {
  id: 'p1', name: 'Launch', description: null, status: 'active', archivedAt: null, isTemplate: false, clientId: null, ownerId: 'u1',
  members: [{ userId: 'u1' }], workspaceId: null, startDate: null, targetDate: null, createdAt: null,
};
const iso = (days: number) => new Date(Date.now() + days * 86_400_000).toISOString().slice(0, 10);
const task = (id: string, fields: Partial<Task> = {}): Task => ({
  id, projectId: 'p1', title: id, status: 'todo', priority: 'medium', completedAt: null, startDate: iso(-2), dueDate: iso(4), ...fields,
});
const NO_DEPS = answer(200, { dependencies: [], blockedBy: [] });

function show(tasks: Task[], routes: Record<string, ReturnType<typeof answer>> = {}) {
  const server = installFakeRoutes({ 'GET /projects/p1/milestones': answer(200, []), ...routes });
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  render(
    <QueryClientProvider client={client}>
      <ProjectTimeline project={project} tasks={tasks} usersById={new Map([['u2', { id: 'u2', email: 'bo@x', firstName: 'Bo', lastName: 'Ng' }]])} canEditTask onEditTask={() => {}} />
    </QueryClientProvider>,
  );
  return server;
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it('filters rows by status and assignee, and clears the filters', async () => {
  show([task('Design', { status: 'in_progress' }), task('Build', { assigneeId: 'u2' })], { 'GET /tasks/Design/dependencies': NO_DEPS, 'GET /tasks/Build/dependencies': NO_DEPS });
  const labels = () => screen.getAllByRole('button').map((b) => b.textContent);
  fireEvent.click(screen.getByRole('button', { name: 'Filter' }));
  fireEvent.click(within(screen.getByTestId('timeline-filters')).getByRole('button', { name: 'Blocked' }));
  expect(screen.getByText('No tasks match the current filters.')).toBeTruthy();
  fireEvent.click(within(screen.getByTestId('timeline-filters')).getByRole('button', { name: 'Blocked' }));
  fireEvent.change(screen.getByLabelText('Assignee:'), { target: { value: 'u2' } });
  expect(labels()).toContain('Build');
  expect(labels()).not.toContain('Design');
  fireEvent.click(screen.getByRole('button', { name: 'Clear filters' }));
  expect(labels()).toEqual(expect.arrayContaining(['Design', 'Build']));
});

it('zooms by presets and steps within its limits', () => {
  show([task('Design')], { 'GET /tasks/Design/dependencies': NO_DEPS });
  const width = () => Number(screen.getByRole('img', { name: 'Launch' }).getAttribute('width'));
  const month = width();
  fireEvent.click(screen.getByRole('button', { name: 'Week' }));
  expect(width()).toBe(month * 2);
  fireEvent.click(screen.getByRole('button', { name: 'Quarter' }));
  for (let i = 0; i < 3; i++) fireEvent.click(screen.getByRole('button', { name: 'Zoom out' }));
  expect(width() / (month / 12)).toBe(4);
  fireEvent.click(screen.getByRole('button', { name: 'Zoom in' }));
  expect(width() / (month / 12)).toBe(8);
});

it('fetches no dependencies for a project of 61 tasks until one is selected, then shows it in the side panel', async () => {
  const tasks = Array.from({ length: 61 }, (_, i) => task(`t${i}`));
  const server = show(tasks, {
    'GET /tasks/t5/dependencies': answer(200, { dependencies: [{ id: 'd1', dependsOnTaskId: 't4', dependsOnTask: { title: 't4', status: 'done' } }], blockedBy: [] }),
    'GET /tasks/t5/attachments': answer(200, []),
  });
  await screen.findByRole('button', { name: 't5' });
  expect(server.sent.filter((s) => s.path.includes('/dependencies'))).toHaveLength(0);
  fireEvent.click(screen.getByRole('button', { name: 't5' }));
  const panel = screen.getByRole('complementary', { name: 'Selected task' });
  expect(await within(panel).findByText('FS')).toBeTruthy();
  expect(within(panel).getByText(/1 task$/)).toBeTruthy();
  expect(within(panel).getByText('4d left')).toBeTruthy();
  await waitFor(() => expect(server.sent.filter((s) => s.path.includes('/dependencies')).map((s) => s.path)).toEqual(['/tasks/t5/dependencies']));
});

it('opens the hover card from a row and its details in the side panel', async () => {
  show([task('Design', { assigneeId: 'u2' })], { 'GET /tasks/Design/dependencies': NO_DEPS, 'GET /tasks/Design/attachments': answer(200, []) });
  fireEvent.click(document.querySelector('[data-task-bar="Design"] rect')!);
  const card = screen.getByRole('dialog', { name: 'Design' });
  expect(within(card).getByText('Bo Ng')).toBeTruthy();
  fireEvent.click(within(card).getByRole('button', { name: 'View details' }));
  expect(screen.queryByRole('dialog', { name: 'Design' })).toBeNull();
  expect(await within(screen.getByRole('complementary', { name: 'Selected task' })).findByText('No dependencies.')).toBeTruthy();
});
