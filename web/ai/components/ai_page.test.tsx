import { act, fireEvent, render, screen } from '@testing-library/react';
import { AiPage } from './ai_page';

const askAI = vi.fn();
vi.mock('../../app/query', async (original) => ({
  ...(await original<object>()),
  askAI: (q: string) => askAI(q),
  usePendingAIActions: () => ({ data: [{ id: 'a1' }] }),
  useMe: () => ({ data: { id: 'me', email: 'mike@acme.test', firstName: 'Mike' } }),
  useOrganisations: () => ({ data: [{ id: 'o0', name: 'Other' }, { id: 'o1', name: 'Acme Ltd' }] }),
  useActiveOrganisation: () => ({ id: 'o1' }),
}));
vi.mock('../../projects/queries', async (original) => ({
  ...(await original<object>()),
  useProjects: () => ({ data: [{ id: 'p1', name: 'Launch', status: 'active' }] }), useCreateTask: () => ({ mutateAsync: vi.fn() }) }));

const field = () => screen.getByLabelText('Ask the assistant…');

describe('AiPage', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    askAI.mockReset();
  });
  afterEach(() => vi.useRealTimers());

  it('sends on Enter, shows the thinking line, then types the answer out in chunks', async () => {
    const answer = 'x'.repeat(400);
    askAI.mockResolvedValue({ answer, sources: [{ resourceType: 'channel', resourceId: 'c1', title: 'general' }] });
    render(<AiPage />);
    screen.getByText('Ask me anything about your workspace.');
    screen.getByText('1 pending action');
    fireEvent.change(field(), { target: { value: '  What changed?  ' } });
    fireEvent.keyDown(field(), { key: 'Enter' });
    expect(askAI).toHaveBeenCalledWith('What changed?');
    expect((field() as HTMLTextAreaElement).value).toBe('');
    screen.getByText('AI is thinking...');
    await act(async () => {});
    await act(async () => vi.advanceTimersByTime(24));
    expect(screen.getByTestId('ai-answer').textContent).toHaveLength(5);
    await act(async () => vi.advanceTimersByTime(24 * 80));
    expect(screen.getByTestId('ai-answer').textContent).toBe(answer);
    screen.getByText('general');
  });

  it('ignores a blank question and Shift+Enter', () => {
    render(<AiPage />);
    fireEvent.change(field(), { target: { value: '   ' } });
    fireEvent.keyDown(field(), { key: 'Enter' });
    fireEvent.change(field(), { target: { value: 'hello' } });
    fireEvent.keyDown(field(), { key: 'Enter', shiftKey: true });
    expect(askAI).not.toHaveBeenCalled();
  });

  it('the task dialog names the active organisation', async () => {
    askAI.mockResolvedValue({ answer: 'Ship the release', sources: [] });
    render(<AiPage />);
    fireEvent.change(field(), { target: { value: 'Plan?' } });
    fireEvent.keyDown(field(), { key: 'Enter' });
    await act(async () => {});
    await act(async () => vi.advanceTimersByTime(24 * 20));
    fireEvent.click(screen.getByRole('button', { name: 'Create task from response' }));
    expect(screen.getByTestId('ai-task-confirm').textContent).toContain('Acme Ltd');
  });

  it('answers a failure with "Sorry — " and the reason', async () => {
    askAI.mockRejectedValue(new Error('AI is turned off for this organisation'));
    render(<AiPage />);
    fireEvent.click(screen.getByRole('button', { name: 'Which tasks are overdue?' }));
    await act(async () => {});
    expect(screen.getByTestId('ai-answer').textContent).toMatch(/^Sorry — AI is turned off for this organisation/);
  });
});
