import { QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { toastError, toastErrorThrottled } from '@zentrova-one/ui';
import { setActiveOrganisation } from '../../../app/auth';
import { createAppQueryClient, setErrorToaster } from '../../../app/query';
import { answer, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../../app/testing';
import type { QaBug, QaModule, QaWorkflow } from '../types';
import { BugDetailView } from './bug_detail_view';

const P = '/projects/p1/qa';
const bug = (over: Partial<QaBug> = {}): QaBug => ({
  id: 'b1', bugKey: 'WR-1', projectId: 'p1', title: 'Login fails', description: null, stepsToReproduce: null, expectedResult: null, actualResult: null,
  environment: null, platform: null, browser: null, os: null, appVersion: null, reproductionRate: null, severity: 'major', priority: 'high', type: 'bug',
  category: null, classification: null, status: 'new', externalStatus: 'Received', visibility: 'internal', labels: [], components: [], assigneeId: null,
  qaOwnerId: null, reporterId: 'u2', reporterExternalName: null, taskId: null, sprintId: null, milestoneId: null, releaseName: null, dueDate: null,
  parentBugId: null, slaResponseBreached: false, slaResolutionBreached: false, createdAt: '2026-12-01T10:00:00Z', updatedAt: '2026-12-01T10:00:00Z',
  resolvedAt: null, closedAt: null, ...over,
});

const LEAD: QaModule = {
  enabled: true, capability: 'QA_LEAD', external: false,
  permissions: ['qa.view', 'qa.create', 'qa.edit', 'qa.assign', 'qa.delete', 'qa.change_status', 'qa.manage_visibility', 'qa.ai_use'],
};
const EXTERNAL: QaModule = { enabled: true, capability: 'EXTERNAL_REPORTER', external: true, permissions: ['qa.view', 'qa.create'] };
const WORKFLOW: QaWorkflow = {
  statuses: [{ key: 'new', label: 'New' }, { key: 'triaged', label: 'Triage it' }, { key: 'closed', label: 'Close' }],
  transitions: [{ from: 'new', to: 'triaged', roles: ['QA_LEAD'] }],
};

function routes(shown: QaBug, extra: Record<string, ReturnType<typeof answer>> = {}) {
  return installFakeRoutes({
    'GET /auth/me': answer(200, { id: 'u1', email: 'lead@x.test' }),
    [`GET ${P}/bugs/${shown.bugKey}`]: answer(200, shown),
    [`GET ${P}/bugs/b1`]: answer(200, shown),
    [`GET ${P}/bugs`]: answer(200, { items: [] }),
    [`GET ${P}/bugs/b1/comments`]: answer(200, { items: [{ id: 'c1', authorId: 'u2', content: 'Seen on staging', visibility: 'client_visible', createdAt: '2026-12-02T10:00:00Z' }] }),
    [`GET ${P}/bugs/b1/attachments`]: answer(200, []),
    [`GET ${P}/bugs/b1/activity`]: answer(200, { items: [] }),
    [`PATCH ${P}/bugs/b1`]: answer(204, undefined),
    ...extra,
  });
}

function show(module: QaModule, bugRef = 'b1') {
  const client = createAppQueryClient();
  return render(
    <QueryClientProvider client={client}>
      <BugDetailView open onOpenChange={() => {}} projectId="p1" bugId={bugRef} module={module} users={new Map()} members={[{ userId: 'u1' }]} tasks={[]} workflow={WORKFLOW} projectName="Website" />
    </QueryClientProvider>,
  );
}

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
  setErrorToaster({ toastError, toastErrorThrottled });
});
afterEach(() => setErrorToaster(null));

const SECURITY_QUESTION = 'This is a security-classified bug. Sharing with external clients requires confirmation. Proceed?';


it.each([
  ['its classification', bug({ classification: 'security' })],
  ['its type', bug({ type: 'security' })],
])('asks in the app\'s dialog before sharing a security bug (by %s) with the client; a refusal sends nothing', async (_by, shown) => {
  const server = routes(shown);
  show(LEAD);
  fireEvent.change(await screen.findByLabelText('Visibility'), { target: { value: 'client_visible' } });
  expect(await screen.findByText(SECURITY_QUESTION)).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
  await waitFor(() => expect(screen.queryByText(SECURITY_QUESTION)).toBeNull());
  expect(server.to(`PATCH ${P}/bugs/b1`)).toHaveLength(0);
});

it('asks before retyping a client-visible bug as a security bug, and sends the confirmation once accepted', async () => {
  const server = routes(bug({ visibility: 'client_visible' }));
  show(LEAD);
  fireEvent.change(await screen.findByLabelText('Type'), { target: { value: 'security' } });
  expect(await screen.findByText(SECURITY_QUESTION)).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: 'Confirm' }));
  await waitFor(() => expect(server.to(`PATCH ${P}/bugs/b1`)).toHaveLength(1));
  expect(server.to(`PATCH ${P}/bugs/b1`)[0]!.body).toEqual({ type: 'security', confirmSecurityShare: true });
});

it('retypes an internal bug as a security bug without asking', async () => {
  const server = routes(bug());
  show(LEAD);
  fireEvent.change(await screen.findByLabelText('Type'), { target: { value: 'security' } });
  await waitFor(() => expect(server.to(`PATCH ${P}/bugs/b1`)).toHaveLength(1));
  expect(server.to(`PATCH ${P}/bugs/b1`)[0]!.body).toEqual({ type: 'security' });
  expect(screen.queryByText(SECURITY_QUESTION)).toBeNull();
});

it('shares any other bug without asking, still confirming the share', async () => {
  const server = routes(bug());
  show(LEAD);
  fireEvent.change(await screen.findByLabelText('Visibility'), { target: { value: 'client_visible' } });
  await waitFor(() => expect(server.to(`PATCH ${P}/bugs/b1`)).toHaveLength(1));
  expect(server.to(`PATCH ${P}/bugs/b1`)[0]!.body).toEqual({ visibility: 'client_visible', confirmSecurityShare: true });
  expect(screen.queryByText(SECURITY_QUESTION)).toBeNull();
});

it('offers the allowed transitions under their workflow labels; a refused one shows the server\'s reason and the status stays', async () => {
  const server = routes(bug(), {
    [`POST ${P}/bugs/b1/status`]: answer(409, { message: 'The workflow does not allow moving this bug from new to triaged', code: 'QA_TRANSITION_NOT_ALLOWED' }),
  });
  const toasts = recordToasts();
  show(LEAD);
  const status = await screen.findByLabelText('Status');
  await waitFor(() => expect(within(status).getAllByRole('option').map((o) => o.textContent)).toEqual(['new', 'Triage it']));
  fireEvent.change(status, { target: { value: 'triaged' } });
  await waitFor(() => expect(toasts.of('error')).toEqual([expect.stringContaining('does not allow moving this bug')]));
  expect(server.to(`POST ${P}/bugs/b1/status`)[0]!.body).toEqual({ status: 'triaged' });
  expect((status as HTMLSelectElement).value).toBe('new');
  toasts.stop();
});

it('opens a bug by its key and changes it by its id', async () => {
  const server = routes(bug());
  show(LEAD, 'WR-1');
  fireEvent.change(await screen.findByLabelText('Priority'), { target: { value: 'urgent' } });
  await waitFor(() => expect(server.to(`PATCH ${P}/bugs/b1`)).toHaveLength(1));
  // The entry keyed by the key is still refreshed by the project-wide invalidation.
  await waitFor(() => expect(server.to(`GET ${P}/bugs/WR-1`)).toHaveLength(2));
  expect(server.to(`GET ${P}/bugs/b1`)).toHaveLength(0);
});

it('gives an external reporter the external status, no selects, no AI, and makes their comment client-visible', async () => {
  const server = routes(bug({ status: 'new', externalStatus: 'In progress' }), { [`POST ${P}/bugs/b1/comments`]: answer(201, undefined) });
  show(EXTERNAL);
  expect(await screen.findAllByText('In progress')).not.toHaveLength(0);
  for (const label of ['Status', 'Severity', 'Priority', 'Visibility', 'Assignee', 'Comment visibility']) expect(screen.queryByLabelText(label)).toBeNull();
  expect(screen.queryByText('AI Assist')).toBeNull();
  expect(screen.queryByLabelText('New subtask title…')).toBeNull();
  fireEvent.change(screen.getByLabelText('Write a comment…'), { target: { value: '  Still broken  ' } });
  fireEvent.click(screen.getByRole('button', { name: 'Post' }));
  await waitFor(() => expect(server.to(`POST ${P}/bugs/b1/comments`)).toHaveLength(1));
  expect(server.to(`POST ${P}/bugs/b1/comments`)[0]!.body).toEqual({ content: 'Still broken', visibility: 'client_visible' });
});

it('saves an emptied description as null', async () => {
  const server = routes(bug({ description: 'Old text' }));
  show(LEAD);
  fireEvent.click(await screen.findByRole('button', { name: 'Edit' }));
  fireEvent.change(screen.getByRole('textbox', { name: 'Description' }), { target: { value: '   ' } });
  fireEvent.click(screen.getByRole('button', { name: 'Save' }));
  await waitFor(() => expect(server.to(`PATCH ${P}/bugs/b1`)[0]?.body).toEqual({ description: null }));
});

it('"Delete bug" asks in the app\'s dialog, deletes once confirmed and closes the view', async () => {
  const server = routes(bug(), { [`DELETE ${P}/bugs/b1`]: answer(204, undefined) });
  const closed: boolean[] = [];
  render(
    <QueryClientProvider client={createAppQueryClient()}>
      <BugDetailView open onOpenChange={(open) => closed.push(open)} projectId="p1" bugId="b1" module={LEAD} users={new Map()} members={[]} tasks={[]} workflow={WORKFLOW} />
    </QueryClientProvider>,
  );
  fireEvent.pointerDown(await screen.findByRole('button', { name: 'Bug actions' }), { button: 0, ctrlKey: false });
  fireEvent.click(await screen.findByRole('menuitem', { name: 'Delete bug' }));
  expect(await screen.findByText('Delete WR-1? Audited soft-delete.')).toBeTruthy();
  expect(server.to(`DELETE ${P}/bugs/b1`)).toHaveLength(0);
  fireEvent.click(screen.getByRole('button', { name: 'Delete bug' }));
  await waitFor(() => expect(server.to(`DELETE ${P}/bugs/b1`)).toHaveLength(1));
  await waitFor(() => expect(closed).toEqual([false]));
});
