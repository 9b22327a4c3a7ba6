import { channelIdOfLink, channelReference, rewriteChannelReferences } from './channel_references';

const CHANNEL = '92f6fb2e-b9c0-48bf-90a1-27cd2e8020aa';
const TASK = '5d1c7a3e-0000-4000-8000-00000000beef';

describe('channel references in notification texts', () => {
  it.each([
    [`New message in channel ${CHANNEL}`, 'New message in #general'],
    [`Mentioned in #${CHANNEL}`, 'Mentioned in #general'],
    [`In channel channel ${CHANNEL.toUpperCase()}`, 'In #general'],
    [`Task ${TASK} was linked in channel ${CHANNEL}`, `Task ${TASK} was linked in #general`],
    [`Quoted id ${TASK} stays`, `Quoted id ${TASK} stays`],
    [`x${CHANNEL}y is part of another word`, `x${CHANNEL}y is part of another word`],
  ])('%s reads %s', (text, want) => expect(rewriteChannelReferences(text, CHANNEL, '#general')).toBe(want));

  it('leaves the text alone when the link names no channel', () => {
    expect(rewriteChannelReferences(`channel ${CHANNEL}`, null, '#general')).toBe(`channel ${CHANNEL}`);
  });

  it('a replacement with "$" is inserted as written', () => {
    expect(rewriteChannelReferences(`in channel ${CHANNEL}`, CHANNEL, '#pay$1')).toBe('in #pay$1');
  });

  it.each([
    [{ id: 'c', type: 'direct', name: 'x' }, 'a direct message'],
    [{ id: 'c', type: 'public', name: 'general' }, '#general'],
    [undefined, 'a conversation'],
  ])('the channel %j is named %s', (channel, want) => expect(channelReference(channel)).toBe(want));

  it.each([
    ['/channels/c1', 'c1'],
    ['/organisations/o/channels/c1/messages', 'c1'],
    ['/channels/a%2Fb', null],
    [null, null],
  ])('the link %s names the channel %s', (link, want) => expect(channelIdOfLink(link)).toBe(want));
});
