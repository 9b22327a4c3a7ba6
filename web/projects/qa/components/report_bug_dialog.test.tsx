import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { setActiveOrganisation } from '../../../app/auth';
import { answer, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../../app/testing';
import type { QaModule } from '../types';
import { ReportBugDialog } from './report_bug_dialog';

const uploaded: string[] = [];
vi.mock('../../../app/files', () => ({
  useUploadFile: () => ({
    upload: async (file: File, target: { resourceType: string; resourceId: string }) => {
      if (file.name.startsWith('bad')) throw new Error('upload failed');
      uploaded.push(`${target.resourceType}:${target.resourceId}:${file.name}`);
      return { id: `f-${file.name}` };
    },
  }),
}));

const P = '/projects/p1/qa';
const MEMBER: QaModule = { enabled: true, capability: 'DEVELOPER', external: false, permissions: ['qa.create', 'qa.edit', 'qa.manage_visibility'] };
const EXTERNAL: QaModule = { enabled: true, capability: 'EXTERNAL_REPORTER', external: true, permissions: ['qa.create'] };

function open(module: QaModule, onOpenChange: (open: boolean) => void = () => {}) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false }, mutations: { retry: false } } });
  return render(
    <QueryClientProvider client={client}>
      <ReportBugDialog open onOpenChange={onOpenChange} projectId="p1" module={module} members={[{ userId: 'u1' }]} users={new Map()} tasks={[]} sprints={[]} milestones={[]} />
    </QueryClientProvider>,
  );
}

const choose = (names: string[]) =>
  fireEvent.change(screen.getByTestId('qa-evidence-input'), { target: { files: names.map((n) => new File(['x'.repeat(500)], n)) } });

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
  uploaded.length = 0;
});

it('keeps the submit button disabled for a title of blanks', () => {
  installFakeRoutes({});
  open(MEMBER);
  fireEvent.change(screen.getByLabelText('Bug title *'), { target: { value: '   ' } });
  expect((screen.getByRole('button', { name: 'Create bug' }) as HTMLButtonElement).disabled).toBe(true);
});

it('suggests likely duplicates when a member leaves the title', async () => {
  const server = installFakeRoutes({ [`POST ${P}/bugs/duplicates`]: answer(200, { items: [{ bugKey: 'WR-1', title: 'Login fails on Safari', score: 0.876 }] }) });
  open(MEMBER);
  fireEvent.change(screen.getByLabelText('Bug title *'), { target: { value: 'Login fails' } });
  fireEvent.blur(screen.getByLabelText('Bug title *'));
  expect(await screen.findByText(/Login fails on Safari · 88%/)).toBeTruthy();
  expect(server.to(`POST ${P}/bugs/duplicates`)[0]!.body).toEqual({ title: 'Login fails' });
});

it('files an external report with none of the members\' fields, attaches each file client-visible and counts the failures', async () => {
  const server = installFakeRoutes({
    [`POST ${P}/bugs`]: answer(201, { id: 'b9' }),
    [`POST ${P}/bugs/b9/attachments`]: answer(201, undefined),
  });
  const toasts = recordToasts();
  const closed: boolean[] = [];
  open(EXTERNAL, (o) => closed.push(o));
  expect(screen.getByRole('heading', { name: 'Report a Bug' })).toBeTruthy();
  expect(screen.queryByLabelText('Share with client (external visible)')).toBeNull();
  fireEvent.change(screen.getByLabelText('Bug title *'), { target: { value: 'Logo is blurry' } });
  fireEvent.change(screen.getByLabelText('Labels (comma-separated)'), { target: { value: ' ui, , login ' } });
  choose(['bad-1.png', 'shot.png', 'bad-2.log']);
  expect(screen.getAllByText('1 KB')).toHaveLength(3);
  fireEvent.click(screen.getByRole('button', { name: 'Report bug' }));
  await waitFor(() => expect(closed).toEqual([false]));
  expect(server.to(`POST ${P}/bugs`)[0]!.body).toEqual({ title: 'Logo is blurry', labels: ['ui', 'login'] });
  expect(uploaded).toEqual(['qa-bug:b9:shot.png']);
  expect(server.to(`POST ${P}/bugs/b9/attachments`).map((r) => r.body)).toEqual([{ fileId: 'f-shot.png', visibility: 'client_visible' }]);
  expect(toasts.of('error')).toEqual(['2 evidence files could not be attached. You can retry from the bug details.']);
  toasts.stop();
});

it('keeps the form and uploads nothing when the bug cannot be created', async () => {
  installFakeRoutes({ [`POST ${P}/bugs`]: answer(500, { message: 'boom' }) });
  const toasts = recordToasts();
  open(MEMBER);
  fireEvent.change(screen.getByLabelText('Bug title *'), { target: { value: 'Crash' } });
  choose(['shot.png']);
  fireEvent.click(screen.getByRole('button', { name: 'Create bug' }));
  await waitFor(() => expect(toasts.of('error')).toEqual(['Could not create the bug. Please try again.']));
  expect(uploaded).toEqual([]);
  expect((screen.getByLabelText('Bug title *') as HTMLInputElement).value).toBe('Crash');
  toasts.stop();
});

it('confirms sharing a security bug a member shares with the client', async () => {
  const server = installFakeRoutes({ [`POST ${P}/bugs`]: answer(201, { id: 'b9' }) });
  open(MEMBER);
  fireEvent.change(screen.getByLabelText('Bug title *'), { target: { value: 'XSS' } });
  fireEvent.change(screen.getByLabelText('Type'), { target: { value: 'security' } });
  fireEvent.click(screen.getByRole('checkbox'));
  expect(screen.getByText('security bug — requires explicit confirmation')).toBeTruthy();
  fireEvent.click(screen.getByRole('button', { name: 'Create bug' }));
  await waitFor(() => expect(server.to(`POST ${P}/bugs`)).toHaveLength(1));
  expect(server.to(`POST ${P}/bugs`)[0]!.body).toEqual({ title: 'XSS', type: 'security', visibility: 'client_visible', confirmSecurityShare: true });
});
