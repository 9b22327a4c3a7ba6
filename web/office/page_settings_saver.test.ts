import { pageSettingsSaver } from './page_settings_saver';
import type { OfficeDocument, OfficePageSettings } from './types';

const settings = (header: string) => ({ size: 'A4', header }) as unknown as OfficePageSettings;

function setup() {
  const sent: { header: string; resolve(): void; reject(e: Error): void }[] = [];
  const saved: string[] = [];
  const errors: string[] = [];
  const saver = pageSettingsSaver({
    send: (s) => new Promise<OfficeDocument>((resolve, reject) => {
      const header = (s as unknown as { header: string }).header;
      sent.push({ header, resolve: () => resolve({ id: 'd1', meta: { page: s } } as unknown as OfficeDocument), reject });
    }),
    onSaved: (r) => saved.push((r.meta!.page as { header: string }).header),
    onError: (e) => errors.push((e as Error).message),
    pauseMs: 400,
  });
  const settle = () => vi.advanceTimersByTimeAsync(0);
  return { saver, sent, saved, errors, settle };
}

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

describe('pageSettingsSaver', () => {
  it('sends a burst of keystrokes once, after the pause, with the last settings', async () => {
    const { saver, sent, saved, settle } = setup();
    for (const h of ['H', 'He', 'Hea', 'Head']) {
      saver.change(settings(h));
      await vi.advanceTimersByTimeAsync(100);
    }
    expect(sent).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(400);
    expect(sent.map((s) => s.header)).toEqual(['Head']);
    sent[0]!.resolve();
    await settle();
    expect(saved).toEqual(['Head']);
  });

  it('keeps one save in flight and drops the answer a later change has overtaken', async () => {
    const { saver, sent, saved, settle } = setup();
    saver.change(settings('A'));
    await vi.advanceTimersByTimeAsync(400);
    saver.change(settings('AB'));
    await vi.advanceTimersByTimeAsync(400);
    // The first save has not answered: the second waits for it.
    expect(sent.map((s) => s.header)).toEqual(['A']);
    sent[0]!.resolve();
    await settle();
    expect(saved).toEqual([]);
    expect(sent.map((s) => s.header)).toEqual(['A', 'AB']);
    sent[1]!.resolve();
    await settle();
    expect(saved).toEqual(['AB']);
  });

  it('reports a failure only when no later change supersedes it', async () => {
    const { saver, sent, errors, settle } = setup();
    saver.change(settings('A'));
    await vi.advanceTimersByTimeAsync(400);
    saver.change(settings('AB'));
    sent[0]!.reject(new Error('first failed'));
    await settle();
    await vi.advanceTimersByTimeAsync(400);
    expect(errors).toEqual([]);
    expect(sent.map((s) => s.header)).toEqual(['A', 'AB']);
    sent[1]!.reject(new Error('second failed'));
    await settle();
    expect(errors).toEqual(['second failed']);
  });

  it('sends what waits at once when the page closes, and applies nothing afterwards', async () => {
    const { saver, sent, saved, settle } = setup();
    saver.change(settings('Last words'));
    saver.flush();
    expect(sent.map((s) => s.header)).toEqual(['Last words']);
    sent[0]!.resolve();
    await settle();
    expect(saved).toEqual([]);
  });
});
