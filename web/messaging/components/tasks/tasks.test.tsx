import type { ReactNode } from 'react';
import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../../app/auth';
import { answer, installMemoryVault, resetFakes } from '../../../app/testing';
import { installFakeRoutes } from '../../../app/testing';
import { recordToasts } from '../../../app/testing';
import { testClient } from '../../testing/message_fixtures';
import { CreateTaskFromMessageDialog, TASK_TEXT, taskFieldsFromText } from './index';

const project = (id: string, name: string, memberIds: string[], isTemplate = false) => ({ id, name, isTemplate, members: memberIds.map((userId) => ({ userId })) });
const wrap = (children: ReactNode) => <QueryClientProvider client={testClient()}>{children}</QueryClientProvider>;

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it.each([
  ['  short text  ', 'short text', ''],
  ['a'.repeat(200), 'a'.repeat(140), 'a'.repeat(200)],
  [`${'b'.repeat(139)} tail of a long text${'c'.repeat(30)}`, 'b'.repeat(139), `${'b'.repeat(139)} tail of a long text${'c'.repeat(30)}`],
])('a message of %#: title and description', (text, title, description) => expect(taskFieldsFromText(text)).toEqual({ title, description }));

function serve(tasks: (body: unknown) => ReturnType<typeof answer>) {
  return installFakeRoutes({
    'GET /auth/me': answer(200, { id: 'me', email: 'me@x.test' }),
    'GET /projects': answer(200, [project('p0', 'Not mine', ['u9']), project('pt', 'Template', ['me'], true), project('p1', 'Website', ['me', 'u2']), project('p2', 'Mobile', ['me'])]),
    'GET /auth/users': answer(200, [{ id: 'me', email: 'me@x.test', firstName: 'Mia' }, { id: 'u2', email: 'ana@x.test', firstName: 'Ana', lastName: 'Lee' }]),
    'POST /tasks/from-message': (s) => tasks(s.body),
  });
}

it('offers only the viewer\u2019s projects, prefills from the message and sends only the fields set', async () => {
  const server = serve(() => answer(201, { id: 't1' }));
  const toasts = recordToasts();
  const close = vi.fn();
  const user = userEvent.setup();
  render(wrap(<CreateTaskFromMessageDialog source={{ messageId: 'm1', channelId: 'c1', content: ' Ship the notes ' }} close={close} />));
  const projectSelect = await screen.findByLabelText<HTMLSelectElement>(TASK_TEXT.project);
  expect([...projectSelect.options].map((o) => o.text)).toEqual(['Website', 'Mobile']);
  expect(screen.getByLabelText<HTMLInputElement>(TASK_TEXT.title).value).toBe('Ship the notes');
  await screen.findByRole('option', { name: 'Ana Lee' });
  await user.selectOptions(screen.getByLabelText(TASK_TEXT.assignee), 'Ana Lee');
  await user.selectOptions(screen.getByLabelText(TASK_TEXT.priority), 'Urgent');
  await user.click(screen.getByRole('button', { name: TASK_TEXT.create }));
  await waitFor(() => expect(close).toHaveBeenCalled());
  expect(server.to('POST /tasks/from-message')[0]!.body).toEqual({
    projectId: 'p1', messageId: 'm1', channelId: 'c1', title: 'Ship the notes', status: 'todo', priority: 'urgent', assigneeId: 'u2',
  });
  expect(toasts.of('success')).toEqual(['Task created in Website']);
});

it('keeps the dialog open with its values when the server refuses', async () => {
  serve(() => answer(400, { message: 'dueDate must be a date written YYYY-MM-DD' }));
  const toasts = recordToasts();
  const close = vi.fn();
  const user = userEvent.setup();
  render(wrap(<CreateTaskFromMessageDialog source={{ messageId: 'm1', channelId: null, content: 'Do it' }} close={close} />));
  await screen.findByLabelText(TASK_TEXT.project);
  await user.clear(screen.getByLabelText(TASK_TEXT.title));
  expect((screen.getByRole('button', { name: TASK_TEXT.create }) as HTMLButtonElement).disabled).toBe(true);
  await user.type(screen.getByLabelText(TASK_TEXT.title), 'Kept title');
  await user.click(screen.getByRole('button', { name: TASK_TEXT.create }));
  await waitFor(() => expect(toasts.of('error')).toHaveLength(1));
  expect(close).not.toHaveBeenCalled();
  expect(screen.getByLabelText<HTMLInputElement>(TASK_TEXT.title).value).toBe('Kept title');
});

it('says so when the viewer has no project', async () => {
  installFakeRoutes({ 'GET /auth/me': answer(200, { id: 'me', email: 'me@x.test' }), 'GET /projects': answer(200, [project('p0', 'Not mine', ['u9'])]) });
  render(wrap(<CreateTaskFromMessageDialog source={{ messageId: 'm1', channelId: null, content: 'x' }} close={() => {}} />));
  expect(await screen.findByText(TASK_TEXT.noProjects)).toBeTruthy();
  expect((screen.getByRole('button', { name: TASK_TEXT.create }) as HTMLButtonElement).disabled).toBe(true);
});
