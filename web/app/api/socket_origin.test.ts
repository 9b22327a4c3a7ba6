import { API_BASE_URL } from './config';
import { apiSocketOrigin, serviceSocketUrl } from './socket_origin';

describe('service sockets', () => {
  it.each([
    ['http://localhost:39123', 'ws://localhost:39123'],
    ['https://api.zentrova.one', 'wss://api.zentrova.one'],
  ])('the API server %s is %s over WebSocket', (api, socket) => expect(apiSocketOrigin(api)).toBe(socket));

  it.each([
    // A launch that names an API server sends every socket there, whatever the build says.
    [true, 'wss://relay.example', `${apiSocketOrigin(API_BASE_URL)}/media-relay`],
    [true, undefined, `${apiSocketOrigin(API_BASE_URL)}/media-relay`],
    [false, 'wss://relay.example', 'wss://relay.example'],
    [false, '  ', 'ws://localhost:3000/media-relay'],
    [false, undefined, 'ws://localhost:3000/media-relay'],
  ])('launched %s, set to %s: %s', (launched, setting, want) => {
    expect(serviceSocketUrl('/media-relay', setting, 'ws://localhost:3000/media-relay', launched)).toBe(want);
  });
});
