import { render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { CodeOutputBuffers } from '../lib/output_buffers';
import type { CodeExecution } from '../types';

const executions: { data: CodeExecution[] } = { data: [] };
const create = vi.fn();
const cancel = vi.fn();
const input = vi.fn();
vi.mock('../run_queries', () => ({
  useCodeExecutions: () => executions,
  useCreateCodeExecution: () => ({ mutate: create, isPending: false }),
  useCancelCodeExecution: () => ({ mutate: cancel, isPending: false }),
  useSendCodeExecutionInput: () => ({ mutate: input, isPending: false }),
}));
const { CodeTerminalPanel } = await import('./code_terminal_panel');

const run = (over: Partial<CodeExecution>): CodeExecution => ({
  id: 'e1', sessionId: '', kind: 'terminal', command: 'cat', status: 'running', exitCode: null, startedBy: 'u1', createdAt: '2026-01-01T00:00:00Z', ...over,
});

function setup(canWrite = true) {
  const buffers = new CodeOutputBuffers('w1', async () => []);
  render(<CodeTerminalPanel workspaceId="w1" canWrite={canWrite} buffers={buffers} nameOf={(id) => `name ${id}`} problems={[]} onRevealLine={vi.fn()} onClose={vi.fn()} />);
  return buffers;
}

describe('CodeTerminalPanel', () => {
  beforeEach(() => {
    executions.data = [];
    create.mockReset();
    cancel.mockReset();
    input.mockReset();
  });

  it('starts a run in the active session, and fills the default command of another kind', async () => {
    setup();
    await userEvent.selectOptions(screen.getByLabelText('Kind'), 'test');
    expect(screen.getByLabelText<HTMLInputElement>('type a command — runs in the sandbox').value).toBe('npm test');
    await userEvent.type(screen.getByLabelText('type a command — runs in the sandbox'), '{Enter}');
    expect(create).toHaveBeenCalledWith({ kind: 'test', command: 'npm test', sessionId: expect.any(String) });
  });

  it('sends a line typed while a run is current to its standard input instead of starting a run, and shows it', async () => {
    const buffers = setup();
    const sessionId = (screen.getByLabelText<HTMLSelectElement>('Terminal session')).value;
    executions.data = [run({ sessionId })];
    // The list arrives: the panel renders again with the current run.
    await userEvent.click(screen.getByRole('tab', { name: 'Output' }));
    await userEvent.click(screen.getByRole('tab', { name: 'Terminal' }));
    await userEvent.type(screen.getByPlaceholderText('send to stdin…'), 'hello{Enter}');
    expect(input).toHaveBeenCalledWith({ executionId: 'e1', data: 'hello\n' });
    expect(create).not.toHaveBeenCalled();
    expect(buffers.get('e1')!.text).toBe('$ hello\n');
    await userEvent.click(screen.getByRole('button', { name: 'Stop' }));
    expect(cancel).toHaveBeenCalledWith('e1');
  });

  it('lets a viewer read but not type, run or send input', async () => {
    executions.data = [run({ sessionId: 'other' })];
    setup(false);
    expect(screen.getByPlaceholderText('read-only')).toHaveProperty('disabled', true);
    expect(screen.getByLabelText('Kind')).toHaveProperty('disabled', true);
    await userEvent.click(screen.getByRole('tab', { name: 'Debug Console' }));
    expect(screen.getByPlaceholderText('send input to the attached process…')).toHaveProperty('disabled', true);
  });
});
