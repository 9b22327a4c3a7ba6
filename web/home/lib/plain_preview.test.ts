import { plainPreview } from './plain_preview';

it.each([
  ['Deploy steps:\n```bash\nnpm ci\nnpm run build\n```', 'Deploy steps: npm ci npm run build'],
  ['**Bold** and `code` and ~~gone~~', 'Bold and code and gone'],
  ['Hi <@2eaa2a72-bcf8-413a-bdae-e78e2f07a173>!', 'Hi @…!'],
  [null, ''],
])('previews %j as %j', (text, want) => expect(plainPreview(text)).toBe(want));
