import type { ReactNode } from 'react';
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import * as api from '../api';
import { whiteboardStore as store } from '../board_session';
import { box } from '../lib/test_objects';
import { AI_TEXT, WhiteboardAiPanel } from './ai_panel';

vi.mock('../api', async (original) => ({
  ...(await original<typeof import('../api')>()),
  aiFindCanvasRisks: vi.fn(),
  aiGenerateCanvas: vi.fn(),
  aiOrganizeCanvas: vi.fn(),
}));
vi.mock('../../projects', () => ({ useProjects: () => ({ data: [] }) }));

function renderPanel(readOnly = false) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  const wrap = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return render(<WhiteboardAiPanel canvasId="c1" readOnly={readOnly} />, { wrapper: wrap });
}

beforeEach(() => {
  vi.mocked(api.aiFindCanvasRisks).mockReset();
  vi.mocked(api.aiGenerateCanvas).mockReset();
  store.getState().reset('c1');
  store.getState().hydrate({ objects: ['a', 'b', 'c', 'd'].map((id, i) => box(id, i * 200, 0)) });
});

describe('whiteboard AI tab', () => {
  it('"Find risks" lists the risks and selects the risky objects', async () => {
    vi.mocked(api.aiFindCanvasRisks).mockResolvedValue({
      count: 3, risks: [{ objectId: 'a', text: 'No owner', type: 'unassigned' }, { objectId: 'b', text: '', type: 'deadline' }, { objectId: 'd', text: 'Open question', type: 'risk' }],
    });
    renderPanel();
    fireEvent.click(screen.getByText('Find risks'));
    await waitFor(() => expect(store.getState().selection).toEqual(['a', 'b', 'd']));
    expect(screen.getByText(/Found 3 potential risks:/).textContent).toContain('• No owner\n• deadline\n• Open question');
  });

  it('a question is logged, cleared and sent to generate; the answer and failures come back as AI messages', async () => {
    vi.mocked(api.aiGenerateCanvas).mockResolvedValueOnce({ created: [box('x', 0, 0), box('y', 0, 0)], kind: 'mindmap' })
      .mockRejectedValueOnce(new Error('Service unavailable'));
    renderPanel();
    const field = screen.getByPlaceholderText(AI_TEXT.askHint) as HTMLTextAreaElement;
    fireEvent.change(field, { target: { value: '  launch mind map ' } });
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(field.value).toBe('');
    await screen.findByText('Created 2 objects (mindmap).');
    expect(vi.mocked(api.aiGenerateCanvas)).toHaveBeenCalledWith('c1', { prompt: 'launch mind map' });
    fireEvent.click(screen.getByText('Generate a system architecture diagram'));
    await waitFor(() => expect(document.querySelectorAll('[data-ai-message="ai"]')).toHaveLength(2));
    expect(document.querySelectorAll('[data-ai-message="you"]')).toHaveLength(2);
  });

  it('"Convert to tasks" without a selection asks for one', () => {
    renderPanel();
    fireEvent.click(screen.getByText('Convert to tasks'));
    expect(screen.getByText(AI_TEXT.selectFirst)).toBeTruthy();
  });

  it('on a read-only board only summarize and risks are offered, without suggestions, and the question field is disabled', () => {
    renderPanel(true);
    const enabled = screen.getAllByRole('button').filter((b) => !(b as HTMLButtonElement).disabled).map((b) => b.textContent);
    expect(enabled).toEqual(['Summarize whiteboardKey insights and decisions', 'Find risksIdentify potential issues']);
    expect((screen.getByPlaceholderText(AI_TEXT.askHint) as HTMLTextAreaElement).disabled).toBe(true);
    expect(screen.queryByText('Suggestions')).toBeNull();
  });
});
