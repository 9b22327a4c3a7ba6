// The views, their access and the notification routes, registered as at start-up.
import '../../../app/features';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, screen } from '@testing-library/react';
import { setActiveOrganisation } from '../../../app/auth';
import { answer, installFakeClock, installMemoryVault, resetFakes } from '../../../app/testing';
import { installFakeRoutes } from '../../../app/testing';
import { BriefWidget } from './brief_widget';

function renderWidget() {
  render(
    <QueryClientProvider client={new QueryClient()}>
      <BriefWidget />
    </QueryClientProvider>,
  );
}

beforeEach(() => {
  resetFakes();
  installFakeClock();
  installMemoryVault();
  setActiveOrganisation('org-1');
});

describe('the AI daily brief widget', () => {
  it('shows the first section of the brief and a count on the confirm buttons above one', async () => {
    installFakeRoutes({
      'POST /ai/daily-digest': answer(200, { sections: [{ title: 'Today', items: ['Ship it'] }, { title: 'Later', items: ['Rest'] }] }),
      'GET /notifications/count/unread': answer(200, { count: 0 }),
      'GET /ai/actions/pending': answer(200, [
        { id: 'a1', actionType: 'create_task' },
        { id: 'a2', actionType: 'create_task' },
        { id: 'a3', actionType: 'send_meeting_summary_email' },
      ]),
    });
    renderWidget();
    expect(await screen.findByText('Ship it')).toBeTruthy();
    expect(screen.queryByText('Rest')).toBeNull();
    expect(await screen.findByRole('button', { name: 'Confirm tasks (2)' })).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Confirm MOM' })).toBeTruthy();
  });

  it.each([
    [3, 'You have 3 unread notifications. Open the Inbox to review them.'],
    [1, 'You have 1 unread notification. Open the Inbox to review them.'],
    [0, "No new notifications. You're all caught up."],
  ])('with nothing in the brief and %i unread shows the inbox line', async (count, text) => {
    installFakeRoutes({
      'POST /ai/daily-digest': answer(200, { sections: [{ title: 'Brief', items: [] }] }),
      'GET /notifications/count/unread': answer(200, { count }),
      'GET /ai/actions/pending': answer(200, []),
    });
    renderWidget();
    expect(await screen.findByText(text)).toBeTruthy();
    expect(screen.queryByText('No activity to summarize.')).toBeNull();
  });
});
