import { unavailableText } from './unavailable_text';

it.each([
  [['Ann'], "Ann is offline — the call couldn't be connected."],
  [['Ann', null], "Ann, Someone are offline — the call couldn't be connected."],
  [[null, null, null], "3 people are offline — the call couldn't be connected."],
  [[null], "That person is offline — the call couldn't be connected."],
])('%j reads %s', (names, text) => expect(unavailableText(names)).toBe(text));
