import { QueryClientProvider } from '@tanstack/react-query';
import { render, screen } from '@testing-library/react';
import { setActiveOrganisation } from '../../auth';
import { createAppQueryClient, meContextKeys } from '../../query';
import { answer, installFakeTransport, resetFakes } from '../../testing';
import { MeetingsSection } from './meetings_section';

afterEach(() => {
  resetFakes();
  setActiveOrganisation(null);
});

// The organisation's switch of live transcription is the same flag the call checks before transcribing.
it.each([
  [{ aiEnabled: true, externalProcessingAllowed: true, meetingTranscription: false }, 'Live transcription is disabled by your organisation.'],
  [{ aiEnabled: true, externalProcessingAllowed: true, meetingTranscription: true, meetingSummaries: false }, 'AI meeting summaries are disabled by your organisation.'],
])('with the policy %j says %s', async (aiPolicy, note) => {
  installFakeTransport(() => answer(200, {}));
  setActiveOrganisation('o1');
  const client = createAppQueryClient();
  client.setQueryData(meContextKeys.forOrganisation('o1'), { id: 'u1', aiPolicy });
  render(
    <QueryClientProvider client={client}>
      <MeetingsSection />
    </QueryClientProvider>,
  );
  expect(await screen.findByText(note)).toBeTruthy();
});
