import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { toastStore } from '@zentrova-one/ui';
import { setActiveOrganisation } from '../../app/auth';
import type { Ticket, TicketInput } from './tickets_api';
import TicketsTab from './tickets_tab';

const getTickets = vi.fn<(org: string) => Promise<Ticket[]>>();
const createTicket = vi.fn<(org: string, input: TicketInput) => Promise<Ticket>>();
vi.mock('./tickets_api', () => ({ getTickets: (org: string) => getTickets(org), createTicket: (org: string, input: TicketInput) => createTicket(org, input) }));
vi.mock('../../app/members/directory_api', () => ({ getRoles: async () => [{ id: 'r1', name: 'org_admin', description: 'Organisation administrator' }] }));
const uploadFile = vi.fn<(file: File) => Promise<{ id: string }>>();
const downloadFileToDisk = vi.fn<(fileId: string, name: string) => Promise<string | null>>();
vi.mock('../../app/files', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../app/files')>()),
  uploadFile: (file: File) => uploadFile(file),
  downloadFileToDisk: (fileId: string, name: string) => downloadFileToDisk(fileId, name),
}));

const ticket = (patch: Partial<Ticket>): Ticket => ({
  id: 't1', subject: 'Upload stops', description: 'Near the end.', category: 'Technical issue', priority: 'high', status: 'open',
  assigneeRoleId: 'r1', attachments: [], createdAt: '2026-12-01T10:00:00Z', ...patch,
});
const SHOT = { fileId: 'f1', name: 'shot.png', size: 20_480, mimeType: 'image/png' };
const LOG = { fileId: 'f2', name: 'upload.log', size: 300, mimeType: 'text/plain' };

function renderTab(tickets: Ticket[]) {
  getTickets.mockResolvedValue(tickets);
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return render(<TicketsTab />, { wrapper });
}
/** Picks files as a browser does: clearing the field's value empties its file list. */
function pick(input: HTMLInputElement, files: File[]) {
  let current = files;
  Object.defineProperty(input, 'files', { configurable: true, get: () => current });
  Object.defineProperty(input, 'value', { configurable: true, get: () => (current.length ? current[0]!.name : ''), set: (v: string) => { if (v === '') current = []; } });
  fireEvent.change(input);
}
const toasts = () => toastStore.getState().toasts.map((t) => [t.kind, t.message]);

describe('TicketsTab: raising a ticket', () => {
  beforeEach(() => {
    setActiveOrganisation('o1');
    toastStore.getState().clear();
  });

  it('uploads each picked file once (a repeat of the same name and size is ignored) and sends them with the ticket', async () => {
    uploadFile.mockImplementation(async (file) => ({ id: `id-${file.name}` }));
    createTicket.mockResolvedValue(ticket({}));
    const { container } = renderTab([]);
    await screen.findByRole('option', { name: 'Organisation administrator' });
    fireEvent.change(screen.getByPlaceholderText('Brief summary of the issue'), { target: { value: ' Export ' } });
    fireEvent.change(screen.getByLabelText('Assign to role'), { target: { value: 'r1' } });
    fireEvent.change(screen.getByPlaceholderText('Describe the issue in detail...'), { target: { value: 'Totals missing.' } });
    const picker = container.querySelector<HTMLInputElement>('input[type=file]')!;
    const csv = new File(['a,b'], 'export.csv', { type: 'text/csv' });
    pick(picker, [csv, new File(['x'], 'shot.png', { type: 'image/png' })]);
    pick(picker, [new File(['c,d'], 'export.csv', { type: 'text/csv' })]);
    fireEvent.click(screen.getByRole('button', { name: 'Remove shot.png' }));
    expect(screen.getAllByRole('button', { name: /^Remove / }).map((b) => b.getAttribute('aria-label'))).toEqual(['Remove export.csv']);
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Submit ticket' })));
    expect(uploadFile.mock.calls.map(([f]) => f)).toEqual([csv]);
    expect(createTicket).toHaveBeenCalledWith('o1', {
      subject: 'Export', description: 'Totals missing.', category: 'Account', priority: 'medium', assigneeRoleId: 'r1',
      attachments: [{ fileId: 'id-export.csv', name: 'export.csv', size: 3, mimeType: 'text/csv' }],
    });
    expect(toasts()).toContainEqual(['success', 'Ticket submitted.']);
    expect(screen.queryAllByRole('button', { name: /^Remove / })).toEqual([]);
    expect(screen.getByPlaceholderText<HTMLInputElement>('Brief summary of the issue').value).toBe('');
  });
});

describe('TicketsTab: my tickets', () => {
  beforeEach(() => {
    setActiveOrganisation('o1');
    toastStore.getState().clear();
    downloadFileToDisk.mockReset();
  });

  it('lists each ticket with its attachments and downloads the one chosen', async () => {
    downloadFileToDisk.mockResolvedValue('shot.png');
    renderTab([ticket({ attachments: [SHOT, LOG] }), ticket({ id: 't2', subject: 'No files', priority: 'medium' })]);
    const files = await screen.findByRole('list', { name: 'Attachments of Upload stops' });
    expect(within(files).getAllByRole('button').map((b) => b.textContent)).toEqual(['shot.png20 KB', 'upload.log1 KB']);
    expect(screen.queryByRole('list', { name: 'Attachments of No files' })).toBeNull();
    const mine = screen.getByTestId('my-tickets');
    within(mine).getByText('High');
    within(mine).getByText('Medium');
    await act(async () => fireEvent.click(screen.getByRole('button', { name: 'Download shot.png' })));
    expect(downloadFileToDisk).toHaveBeenCalledWith('f1', 'shot.png');
    expect(toasts()).toEqual([]);
  });

  it('says so when an attachment cannot be downloaded, and keeps the list', async () => {
    downloadFileToDisk.mockRejectedValue(new Error('HTTP 404'));
    renderTab([ticket({ attachments: [SHOT] })]);
    const download = await screen.findByRole('button', { name: 'Download shot.png' });
    await act(async () => fireEvent.click(download));
    expect(toasts()).toEqual([['error', "Couldn't download attachment"]]);
    screen.getByRole('button', { name: 'Download shot.png' });
  });
});
