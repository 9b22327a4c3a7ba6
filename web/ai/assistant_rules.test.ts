// @vitest-environment jsdom
import { actionShown, defaultSubject, emailEdits, questionBefore, taskTitleFrom, toggleSavedResponse, readSavedResponses, typewriterStep, type ChatMessage } from './assistant_rules';

describe('assistant rules', () => {
  it.each([[400, 5], [100, 2], [1, 2], [161, 3]])('types a %i-character answer %i characters at a time', (length, step) => {
    expect(typewriterStep(length)).toBe(step);
  });

  it.each([
    ['\n## Plan\nmore', 'Plan'],
    ['- * first item', 'first item'],
    ['   \n\n', 'AI-generated task'],
    [`${'x'.repeat(310)}`, 'x'.repeat(300)],
  ])('titles a task from %j', (answer, title) => {
    expect(taskTitleFrom(answer)).toBe(title);
  });

  it('regenerates the second answer with the second question, not the last', () => {
    const chat: ChatMessage[] = [
      { id: '1', role: 'user', content: 'first?' }, { id: '2', role: 'assistant', content: 'a1' },
      { id: '3', role: 'user', content: 'second?' }, { id: '4', role: 'assistant', content: 'a2' },
      { id: '5', role: 'user', content: 'third?' }, { id: '6', role: 'assistant', content: 'a3' },
    ];
    expect(questionBefore(chat, 3)).toBe('second?');
    expect(questionBefore(chat, 0)).toBeNull();
  });

  it('toggles a saved response and reads unreadable storage as none', () => {
    localStorage.setItem('zentrova-one:savedAiResponses', '{broken');
    expect(readSavedResponses()).toEqual([]);
    expect(toggleSavedResponse('keep me')).toEqual(['keep me']);
    expect(toggleSavedResponse('keep me')).toEqual([]);
  });

  it('sends no subject when it was not changed, and the other participants as copies', () => {
    const subject = defaultSubject({ title: 'Weekly' });
    expect(subject).toBe('Minutes of Meeting (MOM) - Weekly');
    expect(emailEdits({ body: 'Notes', subject, originalSubject: subject, to: 'u1', participantIds: ['u1', 'u2'] })).toEqual({ summary: 'Notes', to: ['u1'], cc: ['u2'] });
    expect(emailEdits({ body: 'N', subject: 'New', originalSubject: subject, to: null, participantIds: [] })).toEqual({ summary: 'N', to: [], cc: [], subject: 'New' });
    expect(defaultSubject({})).toBe('Minutes of Meeting (MOM) - Meeting');
  });

  it('shows the first action of the filtered type, any without a filter', () => {
    const actions = [{ id: 't', actionType: 'create_task' }, { id: 'e', actionType: 'send_meeting_summary_email' }];
    expect(actionShown(actions, 'send_meeting_summary_email')?.id).toBe('e');
    expect(actionShown(actions, null)?.id).toBe('t');
    expect(actionShown(actions, 'other')).toBeUndefined();
  });
});
