import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, renderHook, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import type { PermissionUser } from '@zentrova-one/authorization';
import { toastStore } from '@zentrova-one/ui';
import { setActiveOrganisation } from '../../app/auth';
import { PermissionProvider } from '../../app/permissions';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../app/testing';
import { OfficeAiPanel, type DocAiEditor, type SheetAiEditor } from './editors';
import { useOfficeAiAssist } from './use_office_ai';

const user: PermissionUser = { id: 'me', organisationId: 'org-1', permissions: ['office.ai.use'], dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member' };

beforeEach(() => {
  resetFakes();
  toastStore.getState().clear();
  installMemoryVault();
  setActiveOrganisation('org-1');
});
afterEach(() => setActiveOrganisation(null));

const show = (node: React.ReactNode) => render(
  <QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}><PermissionProvider user={user}>{node}</PermissionProvider></QueryClientProvider>,
);

it('"Continue" sends the end of the document and appends the answer as paragraphs, a < kept as text', async () => {
  const server = installFakeRoutes({ 'POST /ai/office': answer(200, { result: 'One < two\n\nThree' }) });
  const inserted: [string, string][] = [];
  const editor: DocAiEditor = { kind: 'doc', selection: () => '', text: () => 'y'.repeat(9_000), insertHtml: (html, at) => void inserted.push([html, at]) };
  show(<OfficeAiPanel editor={editor} canWrite onClose={() => {}} />);
  expect((screen.getByRole('button', { name: 'Improve' }) as HTMLButtonElement).disabled).toBe(true);
  await userEvent.click(screen.getByRole('button', { name: 'Continue' }));
  await userEvent.click(await screen.findByRole('button', { name: 'Append' }));
  expect((server.to('POST /ai/office')[0]!.body as { sourceText: string }).sourceText).toHaveLength(8_000);
  expect(inserted).toEqual([['<p>One &lt; two</p><p>Three</p>', 'end']]);
});

it('writes nothing when the answer holds no formula, and says so', async () => {
  installFakeRoutes({ 'POST /ai/office': answer(200, { result: 'The range holds sales.' }) });
  const writes: string[] = [];
  const editor: SheetAiEditor = { kind: 'sheet', activeCell: () => 'C10', activeRange: () => 'B2:B9', values: () => [['1']], writeFormula: (_c, f) => void writes.push(f) };
  show(<OfficeAiPanel editor={editor} canWrite onClose={() => {}} />);
  await userEvent.click(screen.getByRole('button', { name: 'Suggest formula' }));
  await userEvent.click(await screen.findByRole('button', { name: 'Use as formula in C10' }));
  expect(writes).toEqual([]);
  await waitFor(() => expect(toastStore.getState().toasts.map((t) => t.message)).toContain('No formula found in the AI response'));
});

it('a failed request leaves no answer and keeps the panel open', async () => {
  installFakeRoutes({ 'POST /ai/office': answer(500, { message: 'down' }) });
  show(<OfficeAiPanel canWrite onClose={() => {}} />);
  await userEvent.type(screen.getByRole('textbox', { name: 'Ask AI…' }), 'Hello{Enter}');
  await waitFor(() => expect(toastStore.getState().toasts.length).toBeGreaterThan(0));
  expect(screen.queryByTestId('ai-result')).toBeNull();
  expect(screen.getByRole('region', { name: 'AI Assist' })).toBeTruthy();
});

it.each([[['office.ai.use'], true], [['office.access'], false]])('with %j AI help is offered: %s', (permissions, allowed) => {
  const { result } = renderHook(() => useOfficeAiAssist(), {
    wrapper: ({ children }) => (
      <QueryClientProvider client={new QueryClient()}><PermissionProvider user={{ ...user, permissions }}>{children}</PermissionProvider></QueryClientProvider>
    ),
  });
  expect(result.current.allowed).toBe(allowed);
});
