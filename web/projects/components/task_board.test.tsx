import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, createEvent, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import type { Project, Task } from '../types';
import { TaskBoard } from './task_board';

const held = new Set<string>();
vi.mock('../../app/permissions', () => ({ usePermissions: () => ({ can: (p: string) => held.has(p) }) }));

const project: Project = {
  id: 'p1', name: 'Site', description: null, status: 'active', archivedAt: null, isTemplate: false, clientId: null, ownerId: 'u1',
  members: [{ userId: 'u1' }], workspaceId: null, startDate: null, targetDate: null, createdAt: null,
};
const task = (id: string, fields: Partial<Task>): Task => ({ id, projectId: 'p1', title: id, status: 'todo', priority: 'medium', completedAt: null, ...fields });
const TASKS = [task('alpha', {}), task('beta', {}), task('gamma', { status: 'done', priority: 'urgent' })];

function renderBoard(canEdit = true) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  return render(
    <QueryClientProvider client={client}>
      <TaskBoard tasks={TASKS} projects={[project]} projectsById={new Map([['p1', project]])} usersById={new Map()} userId="u1" canEdit={canEdit} canCreate onOpenTask={() => {}} />
    </QueryClientProvider>,
  );
}

/** Plays a native drag of a card onto another card's lower half (or the column's empty space). */
function drag(cardTitle: string, columnTitle: string, overTitle?: string) {
  const data = new Map<string, string>();
  const dataTransfer = { setData: (k: string, v: string) => data.set(k, v), getData: (k: string) => data.get(k) ?? '', effectAllowed: '' };
  const card = screen.getByText(cardTitle).closest('article')!;
  fireEvent.dragStart(card, { dataTransfer });
  const column = screen.getByRole('region', { name: columnTitle });
  const target = overTitle ? screen.getByText(overTitle).closest('article')! : column;
  vi.spyOn(target, 'getBoundingClientRect').mockReturnValue({ top: 0, height: 100 } as DOMRect);
  // jsdom's drag events carry no pointer position: give the one below the middle.
  const over = createEvent.dragOver(target, { dataTransfer });
  Object.defineProperty(over, 'clientY', { value: 90 });
  fireEvent(target, over);
  fireEvent.drop(column, { dataTransfer });
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
  held.clear();
  held.add('collaboration.task.delete');
});

it.each([
  ['a card to another column', 'alpha', 'Review', undefined, { status: 'in_review', position: 0 }],
  ['a done urgent card onto Bug', 'gamma', 'Bug', undefined, { priority: 'urgent', status: 'todo', position: 0 }],
  ['a card below another in its own column', 'alpha', 'To Do', 'beta', { status: 'todo', position: 2 }],
])('dropping %s sends its move', async (_what, card, column, over, body) => {
  const server = installFakeRoutes({ 'PATCH /tasks/alpha': answer(200, {}), 'PATCH /tasks/gamma': answer(200, {}) });
  renderBoard();
  act(() => drag(card, column, over));
  await waitFor(() => expect(server.to(`PATCH /tasks/${card}`)).toHaveLength(1));
  expect(server.to(`PATCH /tasks/${card}`)[0]!.body).toEqual(body);
});

it('moves nothing without the edit right: cards are not draggable', () => {
  const server = installFakeRoutes({});
  renderBoard(false);
  expect(screen.getByText('alpha').closest('article')!.getAttribute('draggable')).toBe('false');
  act(() => drag('alpha', 'Review'));
  expect(server.to('PATCH /tasks/alpha')).toHaveLength(0);
});

it('asks before deleting a task and deletes nothing when the member cancels', async () => {
  const server = installFakeRoutes({ 'DELETE /tasks/alpha': answer(204, undefined) });
  renderBoard();
  const card = screen.getByText('alpha').closest('article')!;
  fireEvent.pointerDown(within(card).getByRole('button', { name: 'Task actions' }), { button: 0, ctrlKey: false });
  fireEvent.click(await screen.findByRole('menuitem', { name: 'Delete task' }));
  const ask = await screen.findByRole('dialog');
  expect(ask.textContent).toContain('Delete the task "alpha"?');
  fireEvent.click(within(ask).getByRole('button', { name: 'Cancel' }));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(server.to('DELETE /tasks/alpha')).toHaveLength(0);

  fireEvent.pointerDown(within(card).getByRole('button', { name: 'Task actions' }), { button: 0, ctrlKey: false });
  fireEvent.click(await screen.findByRole('menuitem', { name: 'Delete task' }));
  fireEvent.click(within(await screen.findByRole('dialog')).getByRole('button', { name: 'Delete task' }));
  await waitFor(() => expect(server.to('DELETE /tasks/alpha')).toHaveLength(1));
});

it('renders only the visible part of a long column, each card with its place in the column', () => {
  installFakeRoutes({});
  const client = new QueryClient();
  const many = Array.from({ length: 400 }, (_, i) => task(`t${i}`, {}));
  render(
    <QueryClientProvider client={client}>
      <TaskBoard tasks={many} projects={[project]} projectsById={new Map([['p1', project]])} usersById={new Map()} userId="u1" canEdit canCreate onOpenTask={() => {}} />
    </QueryClientProvider>,
  );
  const column = screen.getByRole('region', { name: 'To Do' });
  expect(column.getAttribute('data-count')).toBe('400');
  const cards = column.querySelectorAll('article');
  expect(cards.length).toBeGreaterThan(0);
  // Without layout the cards measure 0 px high, so a screenful is many: still far from all.
  expect(cards.length).toBeLessThan(120);
  expect(cards[0]!.getAttribute('data-card-index')).toBe('0');
});

it('shows the drop line at the place under the pointer and the ring of that column only, and hides both when the drag ends', () => {
  installFakeRoutes({});
  renderBoard();
  const todo = screen.getByRole('region', { name: 'To Do' });
  const review = screen.getByRole('region', { name: 'Review' });
  const lineOf = (column: HTMLElement) => within(column).getByTestId('drop-line');
  const ringShown = (column: HTMLElement) => (column.querySelector(':scope > [aria-hidden]') as HTMLElement).style.opacity === '1';
  const data = new Map<string, string>();
  const dataTransfer = { setData: (k: string, v: string) => data.set(k, v), getData: (k: string) => data.get(k) ?? '', effectAllowed: '' };
  const over = (title: string, clientY: number) => {
    const card = screen.getByText(title).closest('article')!;
    vi.spyOn(card, 'getBoundingClientRect').mockReturnValue({ top: 0, height: 100 } as DOMRect);
    const event = createEvent.dragOver(card, { dataTransfer });
    Object.defineProperty(event, 'clientY', { value: clientY });
    act(() => void fireEvent(card, event));
  };

  act(() => void fireEvent.dragStart(screen.getByText('gamma').closest('article')!, { dataTransfer }));
  expect(lineOf(todo).style.opacity).toBe('0');
  // Below the middle of "alpha" (place 0) is place 1; above the middle of "beta" is place 1 too, below it place 2.
  for (const [title, y, place] of [['alpha', 90, '1'], ['beta', 10, '1'], ['beta', 90, '2']] as const) {
    over(title, y);
    expect(lineOf(todo).style.opacity).toBe('1');
    expect(lineOf(todo).dataset.lineAt).toBe(place);
  }
  expect(ringShown(todo)).toBe(true);
  expect(ringShown(review)).toBe(false);
  expect(lineOf(review).style.opacity).toBe('0');

  act(() => void fireEvent.dragEnd(screen.getByText('gamma').closest('article')!, { dataTransfer }));
  expect(lineOf(todo).style.opacity).toBe('0');
  expect(ringShown(todo)).toBe(false);
});
