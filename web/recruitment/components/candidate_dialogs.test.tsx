import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../app/auth';
import { answer, installFakeClock, installFakeRoutes, installMemoryVault, recordToasts, resetFakes } from '../../app/testing';
import type { Candidate, JobOpening } from '../types';
import { EditCandidateDialog } from './candidate_dialogs';

const wrap = (ui: ReactNode) => render(<QueryClientProvider client={new QueryClient({ defaultOptions: { queries: { retry: false } } })}>{ui}</QueryClientProvider>);
const JOBS: JobOpening[] = [
  { id: 'j1', title: 'Backend', status: 'open' },
  { id: 'j2', title: 'Design', status: 'open' },
  { id: 'j3', title: 'Closed role', status: 'closed' },
];
const ANN: Candidate = { id: 'c1', name: 'Ann Lee', email: 'ann@x.test', status: 'applied', phone: '', applications: [{ id: 'a1', candidateId: 'c1', jobOpeningId: 'j1', stage: 'applied' }] };

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

it('saves the details with empty fields as null, then shows the failed application and closes', async () => {
  const server = installFakeRoutes({
    'PATCH /interview/candidates/c1': answer(200, ANN),
    'POST /interview/candidates': answer(409, { message: 'This job is no longer open' }),
  });
  const toasts = recordToasts();
  const user = userEvent.setup();
  wrap(<EditCandidateDialog candidate={ANN} jobs={JOBS} trigger={<button>Edit</button>} />);
  await user.click(screen.getByText('Edit'));
  const job = screen.getByLabelText('Apply to job (optional)');
  expect([...(job as HTMLSelectElement).options].map((o) => o.text)).toEqual(['', 'Design']);
  await user.clear(screen.getByLabelText(/Email/));
  await user.type(screen.getByLabelText(/Email/), 'Ann@X.test');
  await user.selectOptions(job, 'j2');
  await user.click(screen.getByRole('button', { name: 'Save' }));
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  expect(server.to('PATCH /interview/candidates/c1')[0]!.body).toEqual({ name: 'Ann Lee', email: 'ann@x.test', phone: null, location: null, source: null });
  expect(server.to('POST /interview/candidates')[0]!.body).toEqual({ name: 'Ann Lee', email: 'ann@x.test', jobOpeningId: 'j2' });
  expect(toasts.of('error')).toEqual(['This job is no longer open.']);
  toasts.stop();
});

it('a failed save keeps the dialog open and sends no application', async () => {
  const server = installFakeRoutes({ 'PATCH /interview/candidates/c1': answer(409, { message: 'Another candidate has this e-mail' }), 'POST /interview/candidates': answer(200, ANN) });
  const user = userEvent.setup();
  wrap(<EditCandidateDialog candidate={ANN} jobs={JOBS} trigger={<button>Edit</button>} />);
  await user.click(screen.getByText('Edit'));
  await user.selectOptions(screen.getByLabelText('Apply to job (optional)'), 'j2');
  await user.click(screen.getByRole('button', { name: 'Save' }));
  await waitFor(() => expect(server.to('PATCH /interview/candidates/c1')).toHaveLength(1));
  expect(screen.getByRole('dialog')).toBeTruthy();
  expect(server.to('POST /interview/candidates')).toHaveLength(0);
});
