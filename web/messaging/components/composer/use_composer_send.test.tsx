import { QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { setActiveOrganisation } from '../../../app/auth';
import { useAppStore } from '../../../app/navigation';
import { answer, installFakeTransport, installMemoryVault, resetFakes } from '../../../app/testing';
import { testClient } from '../../testing/message_fixtures';
import { Composer } from './composer';
import { COMPOSER_TEXT } from './composer_text';
import { useComposerSend } from './use_composer_send';

function Screen() {
  const { send, sending } = useComposerSend({ channelId: 'c1' });
  return <Composer members={[{ id: 'u_ana', name: 'Ana Lee' }]} onSend={send} sending={sending} />;
}

beforeEach(() => {
  resetFakes();
  installMemoryVault();
  setActiveOrganisation('org-1');
  useAppStore.getState().setConnection('connected');
});
afterEach(() => setActiveOrganisation(null));

it('a send the server refuses comes back into the box as typed', async () => {
  const posts: string[] = [];
  installFakeTransport((request) => {
    posts.push(String(request.body));
    return answer(403, { message: 'Not a member' });
  });
  vi.spyOn(console, 'error').mockImplementation(() => {});
  const user = userEvent.setup();
  render(<QueryClientProvider client={testClient()}><Screen /></QueryClientProvider>);
  const box = screen.getByRole<HTMLTextAreaElement>('textbox', { name: COMPOSER_TEXT.messageBox });

  await user.type(box, 'hi @Ana Lee {Enter}');
  await act(async () => new Promise((r) => setTimeout(r, 20)));

  expect(posts).toHaveLength(1);
  expect(posts[0]).toContain('hi <@u_ana>');
  expect(box.value).toBe('hi @Ana Lee ');
});
