import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, renderHook, waitFor } from '@testing-library/react';
import type { PermissionUser } from '@zentrova-one/authorization';
import { setActiveOrganisation } from '../../auth';
import type { SearchSource } from '../../manifest';
import { answer, installFakeRoutes, installMemoryVault, resetFakes } from '../../testing';
import { registerSearchSources, searchSources, usePaletteFiles } from './search_sources';

const PLAN = { id: 'f1', originalName: 'plan.pdf', mimeType: 'application/pdf', size: 10 };

const member = (permissions: string[]): PermissionUser => ({
  id: 'u1', organisationId: 'org-1', permissions, dataScopes: [], isSuperAdmin: false, roleName: 'Member', roleCategory: 'member',
});

function render(user: PermissionUser, open: boolean) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return renderHook(() => usePaletteFiles({ user, open }), { wrapper });
}

describe('the files the palette lists', () => {
  let server: ReturnType<typeof installFakeRoutes>;
  const getFiles = () => server.to('GET /files');
  beforeEach(() => {
    resetFakes();
    installMemoryVault();
    server = installFakeRoutes({ 'GET /files': answer(200, [PLAN]) });
    setActiveOrganisation('org-1');
  });
  afterEach(() => {
    cleanup();
    setActiveOrganisation(null);
    resetFakes();
  });

  it('reads nothing while the palette is closed', async () => {
    const { result } = render(member(['collaboration.file.view']), false);
    await act(async () => {});
    expect(getFiles()).toEqual([]);
    expect(result.current).toEqual([]);
  });

  it.each([
    ['reads them for a member who may open them', ['collaboration.file.view'], ['plan.pdf']],
    ['reads nothing for a member who may not', ['collaboration.meeting.view'], []],
  ])('%s', async (_case, permissions, names) => {
    const { result } = render(member(permissions), true);
    await waitFor(() => expect(result.current.map((f) => f.originalName)).toEqual(names));
    expect(getFiles()).toHaveLength(names.length);
  });
});

describe('the search sources', () => {
  const source = (id: string, order: number): SearchSource => ({ id, order, useFindings: () => ({}) });

  it('puts the features\' sources among the frame\'s own by their order, and takes them back', () => {
    const off = registerSearchSources([source('late', 99), source('early', 1)]);
    expect(searchSources().map((s) => s.id)).toEqual(['early', 'files', 'views', 'late']);
    off();
    expect(searchSources().map((s) => s.id)).toEqual(['files', 'views']);
  });
});
